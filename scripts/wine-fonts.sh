# Sourced by the scripts that run ramulet.exe under Wine. Wine's own interface fonts (Tahoma and
# the dialog faces) have no Chinese glyphs, and with an English setup nothing links one behind
# them, so captions, menus and the system's own dialogs would show empty boxes for Chinese text.
# link_chinese_fonts links the installed Chinese font (fonts-wqy-microhei) behind those faces in
# $WINEPREFIX, once per prefix.
link_chinese_fonts() {
    local marker=$WINEPREFIX/.ramulet-chinese-fonts-linked
    [[ -f $marker ]] && return 0
    local face
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "MS Sans Serif" \
        "Segoe UI"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
    done
    touch "$marker"
}
