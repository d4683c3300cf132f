; The installer: puts the component into a quelmodrin player's folder (the
; DLL into its components folder, the settings window, the host program and
; the notes beside the player's .exe), keeps the user's krelvashimon.ini
; byte for byte, and registers an uninstaller that removes exactly what it
; put there.
;
; scripts/package builds it:
;   makensis -WX -DVERSION=1.31 -DSTAGE=FOLDER -DESTIMATED_KB=N -DOUTFILE=FILE krelvashimon.nsi
; (VERSION from the repository's VERSION file, as major.minor).
; STAGE holds krelvashimon.dll, krelvashimon-settings.exe,
; krelvashimon-host.exe, krelvashimon.ini, README.txt and LICENSE.txt.
;
; Silent use: krelvashimon-1.31-installer.exe /S /D=C:\path\to\player
; Exit status: 0 installed; 1 cancelled by the user; 2 nothing changed
; because the folder holds no player (.exe) or a file to replace is in use.
Unicode true
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true
AllowSkipFiles off
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "krelvashimon"
VIAddVersionKey /LANG=1033 "CompanyName" "the krelvashimon authors"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) the krelvashimon authors. MIT License."
VIAddVersionKey /LANG=1033 "FileDescription" "krelvashimon installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "InternalName" "krelvashimon-${VERSION}-installer"
VIAddVersionKey /LANG=1033 "OriginalFilename" "krelvashimon-${VERSION}-installer.exe"
Name "krelvashimon ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "krelvashimon ${VERSION}"

; A signed release signs the uninstaller as makensis writes it, and a
; rebuild attaches its kept signature there (scripts/sign-file).
!ifdef SIGN_FILE
  !uninstfinalize '"${SIGN_FILE}" "%1" krelvashimon-uninstall.exe "krelvashimon uninstaller"'
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\krelvashimon"
!define UNINSTALL_ENTRIES "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALLER "krelvashimon-uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\krelvashimon settings.lnk"

!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh

Var player  ; the first .exe in the folder that is not one of ours

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!define MUI_PAGE_HEADER_TEXT "The player's folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where is quelmodrin installed?"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Choose the folder that holds the player's program (its .exe). The component goes into the components folder inside it, where the player loads it from; the settings window goes beside the player."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "The player's folder"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE player_folder_leave
!insertmacro MUI_PAGE_DIRECTORY
Page custom summary_page
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\krelvashimon-settings.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Open the settings window now"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; find_player: sets $player to the first .exe in $INSTDIR that is not one
; of ours, or to "".
!macro find_player prefix
Function ${prefix}find_player
  StrCpy $player ""
  ClearErrors
  FindFirst $0 $1 "$INSTDIR\*.exe"
  ${DoUntil} ${Errors}
    StrCpy $2 $1 13
    ${If} $1 != ""
    ${AndIf} $2 != "krelvashimon-"
      StrCpy $player $1
      ${Break}
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
FunctionEnd
!macroend
!insertmacro find_player ""

; require_writable: $R0 names a file that will be replaced or removed.
; While another program holds it (a running player holds the DLL), asks
; Retry or Cancel; Cancel, and a silent run, stop before anything changed.
!macro require_writable prefix
Function ${prefix}require_writable
  ${IfNot} ${FileExists} $R0
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileOpen $R1 $R0 a
    ${IfNot} ${Errors}
      FileClose $R1
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R0 is in use.$\r$\n$\r$\nClose the player and the settings window, then choose Retry. Nothing has been changed yet." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort "$R0 is in use: nothing was changed."
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro require_writable ""
!insertmacro require_writable "un."

; folder_of_command: $R0 is a command line (an UninstallString); sets $R0
; to the folder of the program it starts.
Function folder_of_command
  StrCpy $R1 $R0 1
  ${If} $R1 == '"'
    StrCpy $R0 $R0 "" 1
    StrCpy $R2 0
    ${Do}
      StrCpy $R1 $R0 1 $R2
      ${IfThen} $R1 == "" ${|} ${Break} ${|}
      ${IfThen} $R1 == '"' ${|} ${Break} ${|}
      IntOp $R2 $R2 + 1
    ${Loop}
    StrCpy $R0 $R0 $R2
  ${EndIf}
  StrLen $R2 $R0
  ${Do}
    IntOp $R2 $R2 - 1
    ${If} $R2 < 1
      StrCpy $R0 ""
      Return
    ${EndIf}
    StrCpy $R1 $R0 1 $R2
  ${LoopUntil} $R1 == "\"
  StrCpy $R0 $R0 $R2
FunctionEnd

; The folder of a player found among the Uninstall entries: one whose
; DisplayName begins with "quelmodrin", by its InstallLocation or else the
; folder of its UninstallString; "" when there is none.
Function player_from_uninstall_entries
  StrCpy $R3 0
  ${Do}
    EnumRegKey $R4 HKLM "${UNINSTALL_ENTRIES}" $R3
    ${IfThen} $R4 == "" ${|} ${Break} ${|}
    IntOp $R3 $R3 + 1
    ReadRegStr $R5 HKLM "${UNINSTALL_ENTRIES}\$R4" "DisplayName"
    StrCpy $R5 $R5 10
    ${If} $R5 == "quelmodrin"
      ReadRegStr $R0 HKLM "${UNINSTALL_ENTRIES}\$R4" "InstallLocation"
      ${IfThen} $R0 != "" ${|} Return ${|}
      ReadRegStr $R0 HKLM "${UNINSTALL_ENTRIES}\$R4" "UninstallString"
      ${If} $R0 != ""
        Call folder_of_command
        ${IfThen} $R0 != "" ${|} Return ${|}
      ${EndIf}
    ${EndIf}
  ${Loop}
  StrCpy $R0 ""
FunctionEnd

; The default folder, unless /D= named one: an earlier install's, else a
; player's from the Uninstall entries, else $PROGRAMFILES\quelmodrin.
Function .onInit
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
    Call player_from_uninstall_entries
    StrCpy $INSTDIR $R0
  ${EndIf}
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES\quelmodrin"
  ${EndIf}
FunctionEnd

Function player_folder_leave
  Call find_player
  ${If} $player == ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "This folder holds no program (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nChoose the folder that holds the player's .exe. The player loads components only from the components folder beside it, so the component would never be loaded from here."
    Abort
  ${EndIf}
FunctionEnd

Function summary_page
  !insertmacro MUI_HEADER_TEXT "Ready to install" "What will be installed, for the player $player"
  nsDialogs::Create 1018
  Pop $0
  ${If} ${FileExists} "$INSTDIR\krelvashimon.ini"
    StrCpy $1 "krelvashimon.ini: your settings, kept as they are"
  ${Else}
    StrCpy $1 "krelvashimon.ini: sample settings, each one explained"
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 100% "In $INSTDIR\components:$\r$\n      krelvashimon.dll, the component$\r$\n$\r$\nIn $INSTDIR:$\r$\n      krelvashimon-settings.exe, the settings window$\r$\n      krelvashimon-host.exe, which checks and sets settings$\r$\n      krelvashimon-README.txt and krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\nIn the Start menu: krelvashimon settings$\r$\n$\r$\nClose the player before you go on."
  Pop $0
  nsDialogs::Show
FunctionEnd

Section "krelvashimon" main
  SectionIn RO
  Call find_player
  ${If} $player == ""
    MessageBox MB_OK|MB_ICONSTOP "This folder holds no program (.exe): $INSTDIR. Nothing was installed." /SD IDOK
    SetErrorLevel 2
    Abort "No player in $INSTDIR: nothing was installed."
  ${EndIf}
  ; Nothing changes until every file to be replaced can be written.
  !macro writable FILE
    StrCpy $R0 "$INSTDIR\${FILE}"
    Call require_writable
  !macroend
  !insertmacro writable "components\krelvashimon.dll"
  !insertmacro writable "krelvashimon-settings.exe"
  !insertmacro writable "krelvashimon-host.exe"
  !insertmacro writable "krelvashimon-README.txt"
  !insertmacro writable "krelvashimon-LICENSE.txt"
  !insertmacro writable "${UNINSTALLER}"

  ; The uninstaller removes the components folder only if this made it.
  ${IfNot} ${FileExists} "$INSTDIR\components\*.*"
    CreateDirectory "$INSTDIR\components"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "CreatedComponentsFolder" 1
  ${EndIf}
  SetOutPath "$INSTDIR\components"
  File "${STAGE}/krelvashimon.dll"
  SetOutPath "$INSTDIR"
  File "${STAGE}/krelvashimon-settings.exe"
  File "${STAGE}/krelvashimon-host.exe"
  File "/oname=krelvashimon-README.txt" "${STAGE}/README.txt"
  File "/oname=krelvashimon-LICENSE.txt" "${STAGE}/LICENSE.txt"
  ${IfNot} ${FileExists} "$INSTDIR\krelvashimon.ini"
    File "${STAGE}/krelvashimon.ini"
  ${EndIf}
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  SetShellVarContext all
  CreateShortcut "${SHORTCUT}" "$INSTDIR\krelvashimon-settings.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "krelvashimon ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "the krelvashimon authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\krelvashimon-settings.exe"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_KB}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "un.krelvashimon" un_main
  SectionIn RO
  StrCpy $R0 "$INSTDIR\components\krelvashimon.dll"
  Call un.require_writable
  ReadRegDWORD $R8 HKLM "${UNINSTALL_KEY}" "CreatedComponentsFolder"
  Delete "$INSTDIR\components\krelvashimon.dll"
  ${If} $R8 = 1
    RMDir "$INSTDIR\components"
  ${EndIf}
  Delete "$INSTDIR\krelvashimon-settings.exe"
  Delete "$INSTDIR\krelvashimon-host.exe"
  Delete "$INSTDIR\krelvashimon-README.txt"
  Delete "$INSTDIR\krelvashimon-LICENSE.txt"
  SetShellVarContext all
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
SectionEnd

Section /o "un.Also remove my settings" un_settings
  Delete "$INSTDIR\krelvashimon.ini"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${un_main} "The component, the settings window, the host program, the notes and the Start-menu shortcut."
  !insertmacro MUI_DESCRIPTION_TEXT ${un_settings} "Also delete krelvashimon.ini. Left unticked, your settings stay for a later install."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
