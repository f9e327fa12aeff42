; The kit's installer for Windows (makensis, from packaging/windows/make-installer.sh).
; Defines: VERSION, KIT_DIR (the built kit folder), KIT_FILES (the folder's list as NSIS macros,
; made from it by make-installer.sh), OUT_FILE.
;
; A per-user install: no administrator rights, into the user's own programs folder, where
; dane.txt stays beside the programs (they read it from their own folder) and writable. The
; shipped dane.txt is kept as original\dane.txt: a dane.txt that differs from it is the
; examiner's own and is never overwritten by a reinstall nor removed by the uninstaller; nor
; are films the examiner has put into Film\.
;
; The uninstaller removes by name what the installer put there (the kit folder's list, the
; uninstaller, original\dane.txt) and a folder only when it is empty: the kit folder may hold the
; examiner's own programs and files, or be a folder the user already kept other things in.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define APP "KAMT"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; The Start menu's entries, in a folder of the kit's name: the launcher, and the class scorer and
; the timing check, which the launcher has no buttons for.
!define MENU_DIR "$SMPROGRAMS\${APP}"
!define MENU_SHEET "Punkty klasy"
!define MENU_CHECK "Sprawdzenie pomiaru czasu"

Name "${APP} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "Software\${APP}" "InstallDir"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
; The kit's licence, shown before anything is installed. The GPL asks nothing of someone who
; only runs the kit, so the page informs and goes on with "Next" instead of asking for consent.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "KAMT jest wolnym oprogramowaniem na licencji GNU GPL w wersji 3 lub (według uznania) dowolnej późniejszej. Kliknij Dalej, aby kontynuować."
!insertmacro MUI_PAGE_LICENSE "${KIT_DIR}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

; Sets $R0 to 1 when the files $R1 and $R2 hold the same bytes, else to 0 (also when one of
; them is missing). dane.txt is a few kilobytes: reading it byte by byte takes no time.
!macro SAME_FILES un
Function ${un}SameFiles
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    StrCpy $R0 0
    ClearErrors
    FileOpen $0 $R1 r
    IfErrors done
    FileOpen $1 $R2 r
    IfErrors close_first
    loop:
        ClearErrors
        FileReadByte $0 $2
        StrCpy $4 $2 ; the error flag of the first read, before the second read clears it
        IfErrors 0 +2
            StrCpy $4 "end"
        ClearErrors
        FileReadByte $1 $3
        IfErrors 0 +2
            StrCpy $3 "end"
        StrCmp $4 $3 0 close_both
        StrCmp $4 "end" 0 loop
        StrCpy $R0 1
    close_both:
        FileClose $1
    close_first:
        FileClose $0
    done:
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro SAME_FILES ""
!insertmacro SAME_FILES "un."

; What each entry of the kit folder's list does. dane.txt has rules of its own (the sections).
!include /CHARSET=UTF8 "${KIT_FILES}"
!macro INSTALL_FOLDER path
    CreateDirectory "$INSTDIR\${path}"
!macroend
!macro INSTALL_FILE path
    !if "${path}" != "dane.txt"
        File "/oname=$INSTDIR\${path}" "${KIT_DIR}\${path}"
    !endif
!macroend
!macro REMOVE_FILE path
    !if "${path}" != "dane.txt"
        Delete "$INSTDIR\${path}"
    !endif
!macroend
!macro REMOVE_FOLDER path
    RMDir "$INSTDIR\${path}"
!macroend

Section "KAMT"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    !insertmacro KIT_FOLDERS INSTALL_FOLDER
    !insertmacro KIT_FILES INSTALL_FILE

    ; dane.txt: written when absent or still the shipped one, kept when the examiner changed it.
    StrCpy $R1 "$INSTDIR\dane.txt"
    StrCpy $R2 "$INSTDIR\original\dane.txt"
    Call SameFiles
    IfFileExists "$INSTDIR\dane.txt" 0 write_data
    StrCmp $R0 1 write_data keep_data
    write_data:
        File "${KIT_DIR}\dane.txt"
        Goto data_done
    keep_data:
        DetailPrint "dane.txt zmieniony przez użytkownika: pozostaje bez zmian"
    data_done:
    SetOutPath "$INSTDIR\original"
    File "${KIT_DIR}\dane.txt"
    SetOutPath "$INSTDIR"

    CreateDirectory "${MENU_DIR}"
    CreateShortCut "${MENU_DIR}\${APP}.lnk" "$INSTDIR\Start.exe" "" "$INSTDIR\Start.exe" 0
    CreateShortCut "${MENU_DIR}\${MENU_SHEET}.lnk" "$INSTDIR\ArkuszKAMT.exe" "" \
        "$INSTDIR\ArkuszKAMT.exe" 0
    CreateShortCut "${MENU_DIR}\${MENU_CHECK}.lnk" "$INSTDIR\KAMT_Pomiar.exe" "" \
        "$INSTDIR\KAMT_Pomiar.exe" 0
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    WriteRegStr HKCU "Software\${APP}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP} ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "KAMT project"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Start.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    StrCpy $R1 "$INSTDIR\dane.txt"
    StrCpy $R2 "$INSTDIR\original\dane.txt"
    Call un.SameFiles
    StrCmp $R0 1 0 +2
        Delete "$INSTDIR\dane.txt"

    !insertmacro KIT_FILES REMOVE_FILE
    Delete "$INSTDIR\original\dane.txt"
    Delete "$INSTDIR\Uninstall.exe"
    !insertmacro KIT_FOLDERS_CONTENT_FIRST REMOVE_FOLDER
    RMDir "$INSTDIR\original"
    RMDir "$INSTDIR"

    Delete "${MENU_DIR}\${APP}.lnk"
    Delete "${MENU_DIR}\${MENU_SHEET}.lnk"
    Delete "${MENU_DIR}\${MENU_CHECK}.lnk"
    RMDir "${MENU_DIR}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\${APP}"
SectionEnd
