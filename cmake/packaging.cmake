# The download: ramulet-VERSION-win64.zip (or -win32) holding both programs, stripped, the two
# guides (使用说明.txt, README.txt; written beside the program by app/CMakeLists.txt) and the
# licence, in one folder of the same name. scripts/package.sh makes it with cpack from a Release
# build.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(RAMULET_PACKAGE_PLATFORM win64)
else()
    set(RAMULET_PACKAGE_PLATFORM win32)
endif()

install(TARGETS ramulet ramulet-cli RUNTIME DESTINATION .)
# Text files with Windows line ends, so that Notepad on older systems shows them right.
configure_file(LICENSE ${PROJECT_BINARY_DIR}/package/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/app/使用说明.txt" ${PROJECT_BINARY_DIR}/app/README.txt
              ${PROJECT_BINARY_DIR}/package/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ramulet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ramulet-${PROJECT_VERSION}-${RAMULET_PACKAGE_PLATFORM})
set(CPACK_STRIP_FILES ON)
include(CPack)
