; The installer: puts the component into a quelmodrin player's folder (the
; DLL into its components folder, the settings window, the host program and
; the notes beside the player's .exe), keeps the user's krelvashimon.ini
; byte for byte, and registers an uninstaller that removes exactly what it
; put there.
;
; scripts/package builds it:
;   makensis -WX -DVERSION=MAJOR.MINOR -DSTAGE=FOLDER -DOUTFILE=FILE -DICON=ICO krelvashimon.nsi
; (MAJOR.MINOR from the repository's VERSION file; ICON the
; programs' icon, krelvashimon.ico in the build folder).
; STAGE holds krelvashimon.dll, krelvashimon-settings.exe,
; krelvashimon-host.exe, krelvashimon.ini, README.txt, LICENSE.txt and
; languages\TAG.dll, the settings window's languages.
;
; It speaks the user's language where it has it (NSIS chooses by the
; language of Windows, English otherwise): Modern UI's own texts, and ours
; from one file per language beside this one (en.nsh, de.nsh, ...).
;
; Silent use: krelvashimon-VERSION-installer.exe /S /D=C:\path\to\player
; Exit status: 0 installed; 1 cancelled by the user; 2 nothing changed
; because the folder is refused (a /D= that is no valid folder, a drive's
; root, the Windows folder or one inside it, a Program Files folder itself,
; a folder without quelmodrin.exe when silent, or without any program), a
; file to replace is in use, administrator rights were not granted, or a
; service account's temporary folder is one that others may write.
;
; Who it is for is decided from the folder, before any elevation: a folder
; that the user could change without administrator rights gets an install
; for that user alone (no administrator prompt, the Uninstall entry under
; HKCU, the shortcut in that user's Start menu); any other folder gets one
; for every user, made by this installer started again with administrator
; rights (/ELEVATED, which trusts nothing the first one decided). Run by
; SYSTEM or another service account, as deployment tools run it, the
; install is for every user. Nothing that runs elevated is ever put where
; a standard user can write.
; One install for the user and one for every user, each with its own
; entry: a second folder moves the install there. A folder is taken by its
; final path, the one links and drive letters lead to, and is what was
; checked until the last write: every folder on its way is held open,
; shared with readers alone, and a link on it is refused. Folders are
; compared by what they are (volume and file index), not by their names.
Unicode true
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel user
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
; The exit status with which an elevated instance asks the one that started
; it, which has the user's own rights, to open the settings window.
!define OPEN_SETTINGS_WINDOW 3

!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include Sections.nsh
!include x64.nsh

Var player          ; the first .exe in the folder that is not one of ours
Var for_all_users   ; 1: the Uninstall entry under HKLM, the shortcut for every user
Var elevated        ; 1: this process has administrator rights
Var relaunched      ; 1: started with /ELEVATED by an installer without them
Var held_folders    ; handles that hold each folder on the install folder's path
Var held_count
Var held_identity   ; what those folders were when they were checked
Var same_install_folder  ; 1: the entry names this folder, under whatever name

; The programs' own icon, for the installer and the uninstaller alike.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_PRE skip_when_relaunched
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE skip_when_relaunched
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!define MUI_PAGE_HEADER_TEXT "$(folder_title)"
!define MUI_PAGE_HEADER_SUBTEXT "$(folder_subtitle)"
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(folder_text)"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "$(folder_box)"
!define MUI_PAGE_CUSTOMFUNCTION_PRE skip_when_relaunched
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE player_folder_leave
!insertmacro MUI_PAGE_DIRECTORY
Page custom summary_page
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(open_settings)"
!define MUI_FINISHPAGE_RUN_FUNCTION open_settings_window
!define MUI_PAGE_CUSTOMFUNCTION_SHOW finish_show
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one for a Windows in none of the others.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "SimpChinese"
!include /CHARSET=UTF8 "${__FILEDIR__}/en.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/de.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/fr.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/es.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/it.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/pt-BR.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/pl.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/ru.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/ja.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/zh-CN.nsh"
!include "${__FILEDIR__}/accounts.nsh"
!insertmacro temporary_folder_refusal ""
!insertmacro temporary_folder_refusal "un."

; quit_when_temporary_folder_unsafe: run by a service account, NSIS may
; have chosen a temporary folder that others can write (a Low one); the
; first plug-in call would unpack and load a DLL from there, so this comes
; before any, and ends the run with exit status 2.
!macro quit_when_temporary_folder_unsafe prefix
  StrCpy $R0 $PROFILE
  StrCpy $R1 $TEMP
  StrCpy $R2 $WINDIR
  Call ${prefix}temporary_folder_refusal
  ${If} $R9 = 1
    MessageBox MB_OK|MB_ICONSTOP "$(unsafe_temporary_folder)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; for_a_service_account: sets $for_all_users and $R9 to 1 when this process
; runs as SYSTEM or another service account: such an install, as deployment
; tools make, is the machine's, and an entry in the account's own profile
; would be seen by no user.
Function for_a_service_account
  StrCpy $R9 0
  System::Call 'advapi32::OpenProcessToken(p -1, i 8, *p .r2) i .r1'
  ${IfThen} $1 = 0 ${|} Return ${|}
  System::Call 'advapi32::GetTokenInformation(p r2, i 1, p 0, i 0, *i .r3) i'
  System::Alloc $3
  Pop $4
  System::Call 'advapi32::GetTokenInformation(p r2, i 1, p r4, i r3, *i .r3) i .r1'
  System::Call 'kernel32::CloseHandle(p r2)'
  ${If} $1 <> 0
    System::Call '*$4(p .R0)'
    Call sid_is_service_account
    ${IfThen} $R9 = 1 ${|} StrCpy $for_all_users 1 ${|}
  ${EndIf}
  System::Free $4
FunctionEnd
!include "${__FILEDIR__}/folder_rights.nsh"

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
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(in_use)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort "$(in_use_stop)"
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro require_writable ""
!insertmacro require_writable "un."

; check_elevated: sets $elevated. XP has no elevation: there an
; administrator's programs all run with its rights.
!macro check_elevated prefix
Function ${prefix}check_elevated
  StrCpy $elevated 0
  System::Call 'advapi32::OpenProcessToken(p -1, i 8, *p .r0) i .r1'
  ${If} $1 = 0
    Return
  ${EndIf}
  System::Call 'advapi32::GetTokenInformation(p r0, i 20, *i .r2, i 4, *i .r3) i .r1'
  System::Call 'kernel32::CloseHandle(p r0)'
  ${If} $1 <> 0
    StrCpy $elevated $2
  ${Else}
    System::Call 'shell32::IsUserAnAdmin() i .r0'
    ${IfThen} $0 <> 0 ${|} StrCpy $elevated 1 ${|}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro check_elevated ""
!insertmacro check_elevated "un."

; start_elevated: starts $R0 with the parameters $R1 through the
; administrator prompt and waits for it; $R2 is its exit status, or "" when
; it did not start (the prompt was cancelled).
!if ${NSIS_PTR_SIZE} > 4
  !define SHELLEXECUTEINFO `i 112, i 0x40, p $HWNDPARENT, w "runas", w R0, w R1, p 0, i 1, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0`
  !define SHELLEXECUTEINFO_PROCESS "i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r1"
!else
  !define SHELLEXECUTEINFO `i 60, i 0x40, p $HWNDPARENT, w "runas", w R0, w R1, p 0, i 1, p 0, p 0, p 0, p 0, i 0, p 0, p 0`
  !define SHELLEXECUTEINFO_PROCESS "i, i, p, p, p, p, p, i, p, p, p, p, i, p, p .r1"
!endif
!macro start_elevated prefix
Function ${prefix}start_elevated
  StrCpy $R2 ""
  System::Call '*(${SHELLEXECUTEINFO}) p .r0'
  System::Call 'shell32::ShellExecuteExW(p r0) i .r2'
  ${If} $2 <> 0
    System::Call '*$0(${SHELLEXECUTEINFO_PROCESS})'
    System::Call 'kernel32::WaitForSingleObject(p r1, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r1, *i .R2)'
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
  System::Free $0
FunctionEnd
!macroend
!insertmacro start_elevated ""
!insertmacro start_elevated "un."

; Folders are opened to be listed and their attributes read, shared with
; readers alone: while one is held, no one renames, deletes or replaces it.
!define LIST_AND_READ_ATTRIBUTES 0x81
!define READ_ATTRIBUTES 0x80
!define SHARE_READ 1
!define SHARE_ALL 7
!define OPEN_EXISTING 3
!define FOLLOWING_LINKS 0x02000000   ; backup semantics, which opens folders
!define THE_LINK_ITSELF 0x02200000   ; and the link itself where there is one
!define DIRECTORY 0x10
!define DIRECTORY_OR_LINK 0x410
!define MOST_HELD 1024
; BY_HANDLE_FILE_INFORMATION, as thirteen DWORDs.
!define FILE_INFORMATION "i, i, i, i, i, i, i, i, i, i, i, i, i"

; handle_identity: $0 an open handle; sets $1 to its attributes (-1 when
; they cannot be had) and $2 to what it is, whatever its name: its volume's
; serial number and its file index. Uses $3 and $4.
!macro handle_identity prefix
Function ${prefix}handle_identity
  StrCpy $1 -1
  StrCpy $2 ""
  System::Call '*(${FILE_INFORMATION}) p .r4'
  System::Call 'kernel32::GetFileInformationByHandle(p r0, p r4) i .r3'
  ${If} $3 <> 0
    System::Call '*$4(i .r1, i, i, i, i, i, i, i .r2, i, i, i, i .r3, i)'
    StrCpy $2 "$2:$3"
    System::Call '*$4(i, i, i, i, i, i, i, i, i, i, i, i, i .r3)'
    StrCpy $2 "$2:$3"
  ${EndIf}
  System::Free $4
FunctionEnd
!macroend
!insertmacro handle_identity ""
!insertmacro handle_identity "un."

; same_folder: $R9 is 1 when the folders $R0 and $R1 are one, however each
; is named (a drive letter for a folder, a link on the way, a short name).
!macro same_folder prefix
Function ${prefix}same_folder
  StrCpy $R9 0
  System::Call 'kernel32::CreateFileW(w R0, i ${READ_ATTRIBUTES}, i ${SHARE_ALL}, p 0, i ${OPEN_EXISTING}, i ${FOLLOWING_LINKS}, p 0) p .r0'
  ${IfThen} $0 = -1 ${|} Return ${|}
  Call ${prefix}handle_identity
  System::Call 'kernel32::CloseHandle(p r0)'
  StrCpy $5 $2
  System::Call 'kernel32::CreateFileW(w R1, i ${READ_ATTRIBUTES}, i ${SHARE_ALL}, p 0, i ${OPEN_EXISTING}, i ${FOLLOWING_LINKS}, p 0) p .r0'
  ${IfThen} $0 = -1 ${|} Return ${|}
  Call ${prefix}handle_identity
  System::Call 'kernel32::CloseHandle(p r0)'
  ${If} $2 != ""
  ${AndIf} $2 == $5
    StrCpy $R9 1
  ${EndIf}
FunctionEnd
!macroend
!insertmacro same_folder ""
!insertmacro same_folder "un."

; final_folder_name: $INSTDIR as the folder it reaches, named without the
; links or drive letters on its way, where Windows can tell (from Vista on)
; and that name is on a drive.
!macro final_folder_name prefix
Function ${prefix}final_folder_name
  System::Call 'kernel32::CreateFileW(w "$INSTDIR", i ${READ_ATTRIBUTES}, i ${SHARE_ALL}, p 0, i ${OPEN_EXISTING}, i ${FOLLOWING_LINKS}, p 0) p .r0'
  ${IfThen} $0 = -1 ${|} Return ${|}
  System::Call 'kernel32::GetFinalPathNameByHandleW(p r0, w .r1, i ${NSIS_MAX_STRLEN}, i 0) i .r2'
  System::Call 'kernel32::CloseHandle(p r0)'
  StrCpy $3 $1 4
  StrCpy $4 $1 2 5
  ${If} $2 > 6
  ${AndIf} $2 < ${NSIS_MAX_STRLEN}
  ${AndIf} $3 == "\\?\"
  ${AndIf} $4 == ":\"
    StrCpy $INSTDIR $1 "" 4
  ${EndIf}
FunctionEnd
!macroend
!insertmacro final_folder_name ""

; hold_folder: $5 names a folder on the way; holds it open for as long as
; this process runs. $R9 names it when it is a link, a mount point or no
; folder, or cannot be held; $R8 gets what it is. A folder not there yet
; ends the walk ($7 past the end): nothing below it can be held.
!macro hold_folder prefix
Function ${prefix}hold_folder
  System::Call 'kernel32::GetFileAttributesW(w r5) i .r1'
  ${If} $1 = -1
    StrCpy $R8 "$R8missing"
    StrCpy $7 $6
    Return
  ${EndIf}
  IntOp $1 $1 & ${DIRECTORY_OR_LINK}
  ${If} $1 <> ${DIRECTORY}
  ${OrIf} $held_count >= ${MOST_HELD}
    StrCpy $R9 $5
    Return
  ${EndIf}
  System::Call 'kernel32::CreateFileW(w r5, i ${LIST_AND_READ_ATTRIBUTES}, i ${SHARE_READ}, p 0, i ${OPEN_EXISTING}, i ${THE_LINK_ITSELF}, p 0) p .r0'
  ${If} $0 = -1
    StrCpy $R9 $5
    Return
  ${EndIf}
  IntOp $1 $held_count * ${NSIS_PTR_SIZE}
  IntPtrOp $1 $held_folders + $1
  System::Call '*$1(p r0)'
  IntOp $held_count $held_count + 1
  Call ${prefix}handle_identity
  IntOp $1 $1 & ${DIRECTORY_OR_LINK}
  ${If} $1 <> ${DIRECTORY}
    StrCpy $R9 $5
    Return
  ${EndIf}
  StrCpy $R8 "$R8$2 "
  ; Its final path is its own name: no link or drive letter on the way.
  System::Call 'kernel32::GetFinalPathNameByHandleW(p r0, w .r3, i ${NSIS_MAX_STRLEN}, i 0) i .r4'
  ${If} $4 > 0
    StrCpy $1 $5 2
    ${If} $1 == "\\"
      StrCpy $1 $5 "" 1
      StrCpy $1 "\\?\UNC$1"
    ${Else}
      StrCpy $1 "\\?\$5"
    ${EndIf}
    ${IfThen} $1 != $3 ${|} StrCpy $R9 $5 ${|}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro hold_folder ""
!insertmacro hold_folder "un."

; hold_folder_path: holds each folder of the path $R0 below its drive's (or
; share's) root, as hold_folder does; $R9 names the first that is not
; plainly a folder, else is ""; $R8 is what they are, in order.
!macro hold_folder_path prefix
Function ${prefix}hold_folder_path
  StrCpy $R9 ""
  StrCpy $R8 ""
  ${If} $held_folders == ""
    IntOp $0 ${MOST_HELD} * ${NSIS_PTR_SIZE}
    System::Alloc $0
    Pop $held_folders
    StrCpy $held_count 0
  ${EndIf}
  StrCpy $7 3
  StrCpy $0 $R0 2
  ${If} $0 == "\\"
    StrCpy $6 0
    StrCpy $7 0
    ${Do}
      StrCpy $0 $R0 1 $7
      ${IfThen} $0 == "" ${|} ${Break} ${|}
      IntOp $7 $7 + 1
      ${IfThen} $0 == "\" ${|} IntOp $6 $6 + 1 ${|}
    ${LoopUntil} $6 = 4
  ${EndIf}
  StrLen $6 $R0
  ${DoWhile} $7 <= $6
    StrCpy $0 $R0 1 $7
    IntOp $1 $7 - 1
    StrCpy $1 $R0 1 $1
    ${If} $0 == "\"
    ${OrIf} $7 = $6
    ${AndIf} $1 != "\"
      StrCpy $5 $R0 $7
      Call ${prefix}hold_folder
      ${IfThen} $R9 != "" ${|} Return ${|}
    ${EndIf}
    IntOp $7 $7 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro hold_folder_path ""
!insertmacro hold_folder_path "un."

; release_held_folders: closes every folder held.
!macro release_held_folders prefix
Function ${prefix}release_held_folders
  ${DoWhile} $held_count > 0
    IntOp $held_count $held_count - 1
    IntOp $1 $held_count * ${NSIS_PTR_SIZE}
    IntPtrOp $1 $held_folders + $1
    System::Call '*$1(p .r0)'
    System::Call 'kernel32::CloseHandle(p r0)'
  ${Loop}
FunctionEnd
!macroend
!insertmacro release_held_folders ""
!insertmacro release_held_folders "un."

; hold_install_folder: holds every folder on $INSTDIR's path as it is now,
; until this process ends (or the folder is chosen again); $R9 names one
; that is a link or cannot be held, else is "".
!macro hold_install_folder prefix
Function ${prefix}hold_install_folder
  Call ${prefix}release_held_folders
  StrCpy $R0 $INSTDIR
  Call ${prefix}hold_folder_path
  StrCpy $held_identity $R8
FunctionEnd
!macroend
!insertmacro hold_install_folder ""
!insertmacro hold_install_folder "un."

; rights_without_administrators: sets $R9 to 1 when this user, without the
; rights of the Administrators group, would be granted any of the rights
; $R1 on the file or folder $R0 (and when that cannot be told).
!define ADD_FILE_OR_FOLDER 0x6
!define DELETE_CHILD 0x40
!define DELETE_WRITE_DAC_OR_OWNER 0xD0000
!macro rights_without_administrators prefix
Function ${prefix}rights_without_administrators
  StrCpy $R9 1
  StrCpy $3 0
  StrCpy $5 0
  StrCpy $6 0
  StrCpy $8 0
  System::Call 'advapi32::OpenProcessToken(p -1, i 0xB, *p .r1) i .r2'
  ${If} $2 = 0
    Return
  ${EndIf}
  System::Alloc 68
  Pop $3
  System::Call 'advapi32::CreateWellKnownSid(i 26, p 0, p r3, *i 68) i .r2'
  System::Call '*(p r3, i 0, i 0) p .r4'
  ${If} $2 <> 0
    System::Call 'advapi32::CreateRestrictedToken(p r1, i 1, i 1, p r4, i 0, p 0, i 0, p 0, *p .r5) i .r2'
  ${EndIf}
  ${If} $2 <> 0
    System::Call 'advapi32::DuplicateToken(p r5, i 1, *p .r6) i .r2'
  ${EndIf}
  ${If} $2 <> 0
    System::Call 'advapi32::GetFileSecurityW(w R0, i 7, p 0, i 0, *i .r7) i'
    System::Alloc $7
    Pop $8
    System::Call 'advapi32::GetFileSecurityW(w R0, i 7, p r8, i r7, *i .r7) i .r2'
  ${EndIf}
  ${If} $2 <> 0
    System::Call '*(i 0x120089, i 0x120116, i 0x1200A0, i 0x1F01FF) p .r9'
    System::Alloc 256
    Pop $7
    System::Call 'advapi32::AccessCheck(p r8, p r6, i 0x02000000, p r9, p r7, *i 256, *i .r0, *i 0) i .r2'
    System::Free $7
    System::Free $9
    ${If} $2 <> 0
      IntOp $R9 $0 & $R1
      ${IfThen} $R9 <> 0 ${|} StrCpy $R9 1 ${|}
    ${EndIf}
  ${EndIf}
  ${IfThen} $8 <> 0 ${|} System::Free $8 ${|}
  ${If} $6 <> 0
    System::Call 'kernel32::CloseHandle(p r6)'
  ${EndIf}
  ${If} $5 <> 0
    System::Call 'kernel32::CloseHandle(p r5)'
  ${EndIf}
  System::Free $4
  System::Free $3
  System::Call 'kernel32::CloseHandle(p r1)'
FunctionEnd
!macroend
!insertmacro rights_without_administrators ""

; folder_changed_by_others: $R9 names who, besides administrators and
; this user, may change the folder $R0 by its owner and access list
; (changed_by_others); "" where no one else may.
!define TOKEN_QUERY 8
!define TOKEN_USER 1
!define OWNER_AND_ACCESS_LIST 5
Function folder_changed_by_others
  StrCpy $R9 ${EVERYONE}
  StrCpy $R1 ""
  System::Call 'advapi32::OpenProcessToken(p -1, i ${TOKEN_QUERY}, *p .r1) i .r2'
  ${IfThen} $2 = 0 ${|} Return ${|}
  System::Alloc 512
  Pop $8
  System::Call 'advapi32::GetTokenInformation(p r1, i ${TOKEN_USER}, p r8, i 512, *i .r7) i .r2'
  System::Call 'kernel32::CloseHandle(p r1)'
  ${If} $2 <> 0
    System::Call '*$8(p .r3)'
    Call sid_text
    StrCpy $R1 $4
  ${EndIf}
  System::Free $8
  ; Wine shows a file of another Unix user, the stand-in there for an
  ; administrator's folder, as ANONYMOUS LOGON's. On Windows any program
  ; may act as ANONYMOUS LOGON, so only Wine counts it as allowed.
  StrCpy $R2 ""
  System::Call 'kernel32::GetModuleHandleW(w "ntdll.dll") p .r1'
  System::Call 'kernel32::GetProcAddress(p r1, m "wine_get_version") p .r1'
  ${IfThen} $1 <> 0 ${|} StrCpy $R2 "S-1-5-7" ${|}
  StrCpy $7 0
  System::Call 'advapi32::GetFileSecurityW(w R0, i ${OWNER_AND_ACCESS_LIST}, p 0, i 0, *i .r7) i'
  ${IfThen} $7 <= 0 ${|} Return ${|}
  System::Alloc $7
  Pop $R3
  System::Call 'advapi32::GetFileSecurityW(w R0, i ${OWNER_AND_ACCESS_LIST}, p R3, i r7, *i .r7) i .r2'
  ${If} $2 <> 0
  ${AndIf} $R1 != ""
    Call changed_by_others
  ${EndIf}
  System::Free $R3
FunctionEnd

; changeable_without_administrators: $R9 is 1 when a user without
; administrator rights could put a file into the folder $R0, change who
; may, or move it away: this user, or anyone its owner and access list
; name besides administrators.
Function changeable_without_administrators
  IntOp $R1 ${ADD_FILE_OR_FOLDER} | ${DELETE_CHILD}
  IntOp $R1 $R1 | ${DELETE_WRITE_DAC_OR_OWNER}
  Call rights_without_administrators
  ${IfThen} $R9 = 1 ${|} Return ${|}
  Call folder_changed_by_others
  ${If} $R9 == ""
    StrCpy $R9 0
  ${Else}
    StrCpy $R9 1
  ${EndIf}
FunctionEnd

; decide_for_all_users: $for_all_users is 0 when a user without
; administrator rights could put a file into $INSTDIR or its components or
; languages folder, change who may, or move them or a folder above them
; away; else 1.
Function decide_for_all_users
  StrCpy $for_all_users 0
  StrCpy $R0 $INSTDIR
  Call changeable_without_administrators
  ${IfThen} $R9 = 1 ${|} Return ${|}
  ${If} ${FileExists} "$INSTDIR\components\*.*"
    StrCpy $R0 "$INSTDIR\components"
    Call changeable_without_administrators
    ${IfThen} $R9 = 1 ${|} Return ${|}
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\languages\*.*"
    StrCpy $R0 "$INSTDIR\languages"
    Call changeable_without_administrators
    ${IfThen} $R9 = 1 ${|} Return ${|}
  ${EndIf}
  IntOp $R1 ${DELETE_CHILD} | ${DELETE_WRITE_DAC_OR_OWNER}
  StrCpy $R0 $INSTDIR
  ${Do}
    StrLen $R2 $R0
    ${Do}
      IntOp $R2 $R2 - 1
      ${IfThen} $R2 < 1 ${|} ${ExitDo} ${|}
      StrCpy $R3 $R0 1 $R2
    ${LoopUntil} $R3 == "\"
    ${IfThen} $R2 < 1 ${|} ${Break} ${|}
    StrCpy $R0 $R0 $R2
    StrLen $R2 $R0
    ${IfThen} $R2 = 2 ${|} StrCpy $R0 "$R0\" ${|}
    Call rights_without_administrators
    ${IfThen} $R9 = 1 ${|} Return ${|}
    ${IfThen} $R2 = 2 ${|} ${Break} ${|}
  ${Loop}
  StrCpy $for_all_users 1
FunctionEnd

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

; player_in_entries ROOT: the folder of a player among ROOT's Uninstall
; entries in the current registry view: one whose DisplayName begins with
; "quelmodrin", by its InstallLocation or else the folder of its
; UninstallString, and only if quelmodrin.exe is there. Leaves $R0 as it
; was when there is none.
!macro player_in_entries ROOT
  StrCpy $R6 $R0
  StrCpy $R3 0
  ${Do}
    EnumRegKey $R4 ${ROOT} "${UNINSTALL_ENTRIES}" $R3
    ${IfThen} $R4 == "" ${|} ${Break} ${|}
    IntOp $R3 $R3 + 1
    ReadRegStr $R5 ${ROOT} "${UNINSTALL_ENTRIES}\$R4" "DisplayName"
    StrCpy $R5 $R5 10
    ${If} $R5 == "quelmodrin"
      ReadRegStr $R0 ${ROOT} "${UNINSTALL_ENTRIES}\$R4" "InstallLocation"
      ${If} $R0 == ""
        ReadRegStr $R0 ${ROOT} "${UNINSTALL_ENTRIES}\$R4" "UninstallString"
        Call folder_of_command
      ${EndIf}
      StrCpy $R5 $R0 1 -1
      ${IfThen} $R5 == "\" ${|} StrCpy $R0 $R0 -1 ${|}
      ${If} $R0 != ""
      ${AndIf} ${FileExists} "$R0\quelmodrin.exe"
        StrCpy $R6 $R0
        ${Break}
      ${EndIf}
    ${EndIf}
  ${Loop}
  StrCpy $R0 $R6
!macroend

; The player's folder from the Uninstall entries: the user's own, then
; every user's in the 32-bit and in the 64-bit registry view; "" when none.
Function player_from_uninstall_entries
  StrCpy $R0 ""
  !insertmacro player_in_entries HKCU
  ${If} $R0 == ""
    SetRegView 32
    !insertmacro player_in_entries HKLM
    SetRegView lastused
  ${EndIf}
  ${If} $R0 == ""
  ${AndIf} ${RunningX64}
    SetRegView 64
    !insertmacro player_in_entries HKLM
    SetRegView lastused
  ${EndIf}
FunctionEnd

; full_folder_name: $INSTDIR as a full path in its long form, its final
; one where Windows tells it, without a trailing backslash, so that it
; compares with the system's folders and names no link that could be
; pointed elsewhere later.
Function full_folder_name
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r1'
  ${IfThen} $1 > 0 ${|} StrCpy $INSTDIR $0 ${|}
  System::Call 'kernel32::GetLongPathNameW(w "$INSTDIR", w .r0, i ${NSIS_MAX_STRLEN}) i .r1'
  ${IfThen} $1 > 0 ${|} StrCpy $INSTDIR $0 ${|}
  Call final_folder_name
  StrCpy $0 $INSTDIR 1 -1
  StrLen $1 $INSTDIR
  ${If} $0 == "\"
  ${AndIf} $1 > 3
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
FunctionEnd

; folder_refusal: sets $R9 to why $INSTDIR may not be chosen, or to "".
Function folder_refusal
  StrCpy $R9 ""
  StrLen $0 $INSTDIR
  StrCpy $1 $INSTDIR 1 1
  StrLen $2 $WINDIR
  IntOp $2 $2 + 1
  StrCpy $2 $INSTDIR $2
  ${If} $0 <= 3
  ${AndIf} $1 == ":"
    StrCpy $R9 "$(drive_root)"
  ${ElseIf} $INSTDIR == $WINDIR
  ${OrIf} $2 == "$WINDIR\"
    StrCpy $R9 "$(windows_folder)"
  ${ElseIf} $INSTDIR == $PROGRAMFILES32
  ${OrIf} $INSTDIR == $PROGRAMFILES64
    StrCpy $R9 "$(program_files)"
  ${EndIf}
FunctionEnd

; refuse_and_quit WHY: says why in a box (silently, only in the exit
; status) and ends with exit status 2, before anything changed.
!macro refuse_and_quit WHY
  MessageBox MB_OK|MB_ICONSTOP "${WHY}$\r$\n$\r$\n$(nothing_installed)" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend

; The folder, unless /D= named one: an earlier install's, else a player's
; from the Uninstall entries, else $PROGRAMFILES\quelmodrin. NSIS leaves
; $INSTDIR empty when a /D= names no valid folder (a drive's root, a
; relative path, a missing drive, a path through a file) or is quoted;
; such a command line is refused rather than taken for none.
Function .onInit
  !insertmacro quit_when_temporary_folder_unsafe ""
  Call check_elevated
  StrCpy $relaunched 0
  ; $CMDLINE ends before a /D=; the process's own command line keeps it.
  System::Call 'kernel32::GetCommandLineW() w .R0'
  StrCpy $R8 0
  StrLen $R1 $R0
  StrCpy $R2 0
  ${DoWhile} $R2 < $R1
    StrCpy $R3 $R0 4 $R2
    ${If} $R3 == " /D="
    ${OrIf} $R3 == '"/D='
      StrCpy $R8 1
    ${EndIf}
    StrCpy $R3 $R0 10 $R2
    ${IfThen} $R3 == " /ELEVATED" ${|} StrCpy $relaunched 1 ${|}
    IntOp $R2 $R2 + 1
  ${Loop}
  ${If} $INSTDIR == ""
  ${AndIf} $R8 = 1
    !insertmacro refuse_and_quit "$(invalid_d)"
  ${EndIf}
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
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
  Call full_folder_name
  ${If} $relaunched = 1
  ${OrIf} ${Silent}
    Call folder_refusal
    ${If} $R9 != ""
      !insertmacro refuse_and_quit $R9
    ${EndIf}
    Call hold_install_folder
    ${If} $R9 != ""
      !insertmacro refuse_and_quit "$(folder_not_plain)"
    ${EndIf}
    Call find_player
    ${If} $player == ""
      !insertmacro refuse_and_quit "$(no_program)"
    ${EndIf}
    ${If} ${Silent}
    ${AndIfNot} ${FileExists} "$INSTDIR\quelmodrin.exe"
      !insertmacro refuse_and_quit "$(no_player)"
    ${EndIf}
    Call for_whom
  ${EndIf}
FunctionEnd

; for_whom: decides $for_all_users for $INSTDIR (for every user when run by
; a service account); an install for every user that has no administrator
; rights yet is made by this installer started again with them, and this
; one ends with its exit status.
Function for_whom
  Call decide_for_all_users
  Call for_a_service_account
  ; A service account has every right on the folder, so the check above
  ; says nothing for it; the folder's owner and access list must.
  ${If} $R9 = 1
    StrCpy $R0 $INSTDIR
    Call folder_changed_by_others
    ${If} $R9 != ""
      !insertmacro refuse_and_quit "$(folder_for_one_user)"
    ${EndIf}
  ${EndIf}
  ${If} $relaunched = 1
    ${If} $for_all_users = 0
      !insertmacro refuse_and_quit "$(folder_for_one_user)"
    ${ElseIf} $elevated = 0
      !insertmacro refuse_and_quit "$(rights_not_granted)"
    ${EndIf}
  ${ElseIf} $for_all_users = 1
  ${AndIf} $elevated = 0
    StrCpy $R0 $EXEPATH
    ${If} ${Silent}
      StrCpy $R1 "/S /ELEVATED /D=$INSTDIR"
    ${Else}
      StrCpy $R1 "/ELEVATED /D=$INSTDIR"
      HideWindow
    ${EndIf}
    Call start_elevated
    ${If} $R2 == ""
      ShowWindow $HWNDPARENT ${SW_SHOW}
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(rights_needed)" /SD IDOK
      ${If} ${Silent}
        SetErrorLevel 2
        Quit
      ${EndIf}
      Abort
    ${EndIf}
    ${If} $R2 = ${OPEN_SETTINGS_WINDOW}
      Exec '"$INSTDIR\krelvashimon-settings.exe"'
      StrCpy $R2 0
    ${EndIf}
    SetErrorLevel $R2
    Quit
  ${EndIf}
FunctionEnd

Function skip_when_relaunched
  ${IfThen} $relaunched = 1 ${|} Abort ${|}
FunctionEnd

Function player_folder_leave
  Call full_folder_name
  Call folder_refusal
  ${If} $R9 != ""
    MessageBox MB_OK|MB_ICONSTOP "$R9$\r$\n$\r$\n$(choose_player_folder)"
    Abort
  ${EndIf}
  Call hold_install_folder
  ${If} $R9 != ""
    MessageBox MB_OK|MB_ICONSTOP "$(folder_not_plain)$\r$\n$\r$\n$(choose_player_folder)"
    Abort
  ${EndIf}
  Call find_player
  ${If} $player == ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(no_program_chosen)"
    Abort
  ${EndIf}
  ${IfNot} ${FileExists} "$INSTDIR\quelmodrin.exe"
    MessageBox MB_YESNO|MB_DEFBUTTON2|MB_ICONQUESTION "$(other_program)" IDYES other_program_confirmed
    Abort
    other_program_confirmed:
  ${EndIf}
  Call for_whom
FunctionEnd

Function summary_page
  !insertmacro MUI_HEADER_TEXT "$(summary_title)" "$(summary_subtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${If} ${FileExists} "$INSTDIR\krelvashimon.ini"
    Call settings_to_renew
    StrCpy $1 "$(settings_kept)"
    ${IfThen} $R9 = 1 ${|} StrCpy $1 "$(settings_renewed)" ${|}
  ${Else}
    StrCpy $1 "$(settings_sample)"
  ${EndIf}
  ${If} $for_all_users = 1
    StrCpy $2 "$(shortcut_every_user)"
  ${Else}
    StrCpy $2 "$(shortcut_this_user)"
  ${EndIf}
  ; The instance started elevated begins here: the folder is chosen.
  ${If} $relaunched = 1
    GetDlgItem $3 $HWNDPARENT 3
    EnableWindow $3 0
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 100% "$(summary)"
  Pop $0
  nsDialogs::Show
FunctionEnd

; The settings window runs with the user's own rights: from this installer
; when it has no others, through the installer that started this one when
; it was started elevated for it, and not at all from an installer that was
; itself started with administrator rights.
Function finish_show
  ${If} $elevated = 1
  ${AndIf} $relaunched = 0
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Function open_settings_window
  ${If} $relaunched = 1
    SetErrorLevel ${OPEN_SETTINGS_WINDOW}
  ${ElseIf} $elevated = 0
    Exec '"$INSTDIR\krelvashimon-settings.exe"'
  ${EndIf}
FunctionEnd

; The settings window's languages: the files in STAGE\languages, listed
; while this script is built, so that every check, removal and size below
; names each one that the installer puts there, and no other.
!tempfile LANGUAGE_FILES
!system 'cd "${STAGE}/languages" && LC_ALL=C ls *.dll | sed "s/^/!insertmacro language_file /" >"${LANGUAGE_FILES}"' = 0
; language_files FOLDER, MACRO: MACRO for each of them in FOLDER\languages.
!macro language_files FOLDER MACRO
  !include "${LANGUAGE_FILES}"
!macroend
!macro language_file NAME
  !insertmacro ${MACRO} "${FOLDER}\languages\${NAME}"
!macroend

; our_files FOLDER, MACRO: MACRO for each file that the installer puts into
; FOLDER, the uninstaller last.
!macro our_files FOLDER MACRO
  !insertmacro ${MACRO} "${FOLDER}\components\krelvashimon.dll"
  !insertmacro ${MACRO} "${FOLDER}\krelvashimon-settings.exe"
  !insertmacro language_files "${FOLDER}" ${MACRO}
  !insertmacro ${MACRO} "${FOLDER}\krelvashimon-host.exe"
  !insertmacro ${MACRO} "${FOLDER}\krelvashimon-README.txt"
  !insertmacro ${MACRO} "${FOLDER}\krelvashimon-LICENSE.txt"
  !insertmacro ${MACRO} "${FOLDER}\${UNINSTALLER}"
!macroend
!macro writable FILE
  StrCpy $R0 "${FILE}"
  Call require_writable
!macroend
!macro delete FILE
  Delete "${FILE}"
!macroend
; A file to be replaced or removed is first renamed beside itself, so that
; one that cannot be (a program opened it since it was checked) lets every
; other one be put back, and the run stops with nothing changed.
!define ASIDE ".krelvashimon-aside"
!macro set_aside_files prefix
Function ${prefix}set_aside
  ${IfNot} ${FileExists} $R0
    Return
  ${EndIf}
  ${Do}
    ; A copy left by an earlier run; where it stays, the Rename fails.
    Delete "$R0${ASIDE}"
    ClearErrors
    Rename $R0 "$R0${ASIDE}"
    ${IfNot} ${Errors}
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(in_use)" /SD IDCANCEL IDRETRY retry
    Push $R0
    Call ${prefix}put_back_all
    Pop $R0
    SetErrorLevel 2
    Abort "$(in_use_stop)"
    retry:
  ${Loop}
FunctionEnd
Function ${prefix}put_back
  ${If} ${FileExists} "$R0${ASIDE}"
    Rename "$R0${ASIDE}" $R0
  ${EndIf}
FunctionEnd
; put_back_all: every file set aside, the uninstaller's settings file too.
Function ${prefix}put_back_all
  !insertmacro our_files $INSTDIR ${prefix}put_back
  !insertmacro ${prefix}put_back "$INSTDIR\krelvashimon.ini"
FunctionEnd
; The set-aside copies go once the run has got past the point of no return;
; one held open by another program goes when Windows starts again.
Function ${prefix}remove_aside
  ${If} ${FileExists} "$R0${ASIDE}"
    Delete /REBOOTOK "$R0${ASIDE}"
  ${EndIf}
FunctionEnd
!macroend
!macro set_aside FILE
  StrCpy $R0 "${FILE}"
  Call set_aside
!macroend
!macro put_back FILE
  StrCpy $R0 "${FILE}"
  Call put_back
!macroend
!macro remove_aside FILE
  StrCpy $R0 "${FILE}"
  Call remove_aside
!macroend
!macro un.set_aside FILE
  StrCpy $R0 "${FILE}"
  Call un.set_aside
!macroend
!macro un.put_back FILE
  StrCpy $R0 "${FILE}"
  Call un.put_back
!macroend
!macro un.remove_aside FILE
  StrCpy $R0 "${FILE}"
  Call un.remove_aside
!macroend
!insertmacro set_aside_files ""
!insertmacro set_aside_files "un."
!macro add_size FILE
  FileOpen $0 "${FILE}" r
  FileSeek $0 0 END $1
  FileClose $0
  IntOp $R7 $R7 + $1
!macroend

; old_folder_trusted: $R9 is "" when the earlier install's folder $R6 may
; be changed by this installer: no link on its way (its folders held like
; the install folder's) and, in an install for every user, a folder that
; only administrators may change; else it names that folder.
Function old_folder_trusted
  StrCpy $R0 $R6
  Call hold_folder_path
  ${IfThen} $R9 != "" ${|} Return ${|}
  ${If} $for_all_users = 1
    Push $INSTDIR
    StrCpy $INSTDIR $R6
    Call decide_for_all_users
    Pop $INSTDIR
    ${If} $for_all_users = 0
      StrCpy $for_all_users 1
      StrCpy $R9 $R6
    ${EndIf}
  ${EndIf}
FunctionEnd

; settings_to_renew: $R9 is 1 when, in an install for every user, the kept
; krelvashimon.ini could be changed by a user without administrator rights
; (or that cannot be told).
!define WRITE_OR_REPLACE 0xD0006   ; write, append, delete, change its rights or owner
Function settings_to_renew
  StrCpy $R9 0
  ${If} $for_all_users = 1
  ${AndIf} ${FileExists} "$INSTDIR\krelvashimon.ini"
    StrCpy $R0 "$INSTDIR\krelvashimon.ini"
    StrCpy $R1 ${WRITE_OR_REPLACE}
    Call rights_without_administrators
  ${EndIf}
FunctionEnd

; renew_kept_settings: such a krelvashimon.ini is written again as a new
; file with the same bytes, which takes the folder's rights. Its bytes are
; read through the one handle checked to be a plain file with no other
; name; a link, or a second name of another file, is removed instead, and
; the sample settings take its place.
!define GENERIC_READ 0x80000000
!define GENERIC_WRITE 0x40000000
!define CREATE_ALWAYS 2
!define OPEN_THE_LINK_ITSELF 0x00200000
!define MOVEFILE_REPLACE_EXISTING 1
Function renew_kept_settings
  Call settings_to_renew
  ${IfThen} $R9 <> 1 ${|} Return ${|}
  System::Call 'kernel32::CreateFileW(w "$INSTDIR\krelvashimon.ini", i ${GENERIC_READ}, i ${SHARE_READ}, p 0, i ${OPEN_EXISTING}, i ${OPEN_THE_LINK_ITSELF}, p 0) p .r0'
  ${If} $0 = -1
    DetailPrint "$(settings_not_renewed)"
    Return
  ${EndIf}
  System::Call '*(${FILE_INFORMATION}) p .r4'
  System::Call 'kernel32::GetFileInformationByHandle(p r0, p r4) i .r3'
  System::Call '*$4(i .r1, i, i, i, i, i, i, i, i .r5, i .r6, i .r7, i, i)'
  System::Free $4
  IntOp $1 $1 & ${DIRECTORY_OR_LINK}
  ${If} $3 = 0
  ${OrIf} $1 <> 0
  ${OrIf} $7 <> 1
  ${OrIf} $5 <> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    Delete "$INSTDIR\krelvashimon.ini"
    DetailPrint "$(settings_not_plain)"
    Return
  ${EndIf}
  System::Alloc $6
  Pop $4
  System::Call 'kernel32::ReadFile(p r0, p r4, i r6, *i .r3, p 0) i .r2'
  System::Call 'kernel32::CloseHandle(p r0)'
  ${If} $2 <> 0
  ${AndIf} $3 = $6
    Delete "$INSTDIR\krelvashimon.ini.new"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\krelvashimon.ini.new", i ${GENERIC_WRITE}, i 0, p 0, i ${CREATE_ALWAYS}, i 0, p 0) p .r0'
    ${If} $0 <> -1
      System::Call 'kernel32::WriteFile(p r0, p r4, i r6, *i .r3, p 0) i .r2'
      System::Call 'kernel32::CloseHandle(p r0)'
      ${If} $2 <> 0
      ${AndIf} $3 = $6
        System::Call 'kernel32::MoveFileExW(w "$INSTDIR\krelvashimon.ini.new", w "$INSTDIR\krelvashimon.ini", i ${MOVEFILE_REPLACE_EXISTING}) i .r2'
      ${EndIf}
    ${EndIf}
  ${EndIf}
  System::Free $4
  Delete "$INSTDIR\krelvashimon.ini.new"
  ${If} $2 <> 0
    DetailPrint "$(settings_renewed_done)"
  ${Else}
    DetailPrint "$(settings_not_renewed)"
  ${EndIf}
FunctionEnd

Section "krelvashimon" main
  SectionIn RO
  Call find_player
  ${If} $player == ""
    MessageBox MB_OK|MB_ICONSTOP "$(no_program)$\r$\n$\r$\n$(nothing_installed)" /SD IDOK
    SetErrorLevel 2
    Abort "$(no_player_stop)"
  ${EndIf}
  ${If} $for_all_users = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ; The folder is still the one checked: none on its way was replaced.
  StrCpy $R0 $INSTDIR
  Call hold_folder_path
  ${If} $R9 != ""
  ${OrIf} $R8 != $held_identity
    StrCpy $R9 $INSTDIR
    MessageBox MB_OK|MB_ICONSTOP "$(folder_not_plain)$\r$\n$\r$\n$(nothing_installed)" /SD IDOK
    SetErrorLevel 2
    Abort "$(nothing_installed)"
  ${EndIf}
  ; An install in another folder, for the same users, moves here: its
  ; files go too, so that one entry names one folder. The same folder under
  ; another name is this one.
  ReadRegStr $R4 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $R0 $R4
  StrCpy $R1 $INSTDIR
  Call same_folder
  StrCpy $same_install_folder $R9
  StrCpy $R6 $R4
  ${If} $same_install_folder = 1
  ${OrIfNot} ${FileExists} "$R6\${UNINSTALLER}"
    StrCpy $R6 ""
  ${EndIf}
  ; Where that folder cannot be trusted, nothing in it is touched: only its
  ; entry goes, replaced by this install's.
  ${If} $R6 != ""
    Call old_folder_trusted
    ${If} $R9 != ""
      DetailPrint "$(old_folder_left)"
      StrCpy $R6 ""
    ${EndIf}
  ${EndIf}
  ; Nothing changes until every file to be replaced or removed can be.
  !insertmacro our_files $INSTDIR writable
  ${If} $R6 != ""
    !insertmacro our_files $R6 writable
  ${EndIf}
  Call renew_kept_settings

  ; The uninstaller removes the components folder only if an install made
  ; it; a fresh entry keeps that from an earlier install here only.
  StrCpy $R5 0
  ${If} $same_install_folder = 1
    ReadRegDWORD $R5 SHCTX "${UNINSTALL_KEY}" "CreatedComponentsFolder"
  ${EndIf}
  ${IfNot} ${FileExists} "$INSTDIR\components\*.*"
    CreateDirectory "$INSTDIR\components"
    StrCpy $R5 1
  ${EndIf}
  ; Set aside first, so that each file is new and takes the folder's rights.
  !insertmacro our_files $INSTDIR set_aside
  SetOutPath "$INSTDIR\components"
  File "${STAGE}/krelvashimon.dll"
  SetOutPath "$INSTDIR\languages"
  File "${STAGE}/languages/*.dll"
  SetOutPath "$INSTDIR"
  File "${STAGE}/krelvashimon-settings.exe"
  File "${STAGE}/krelvashimon-host.exe"
  File "/oname=krelvashimon-README.txt" "${STAGE}/README.txt"
  File "/oname=krelvashimon-LICENSE.txt" "${STAGE}/LICENSE.txt"
  StrCpy $R7 0
  ${IfNot} ${FileExists} "$INSTDIR\krelvashimon.ini"
    File "${STAGE}/krelvashimon.ini"
    !insertmacro add_size "$INSTDIR\krelvashimon.ini"
  ${EndIf}
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\krelvashimon-settings.exe"
  !insertmacro our_files $INSTDIR remove_aside

  ${If} $R6 != ""
    ReadRegDWORD $R4 SHCTX "${UNINSTALL_KEY}" "CreatedComponentsFolder"
    !insertmacro our_files $R6 delete
    RMDir "$R6\languages"
    ${IfThen} $R4 = 1 ${|} RMDir "$R6\components" ${|}
  ${EndIf}
  !insertmacro our_files $INSTDIR add_size
  IntOp $R7 $R7 + 1023
  IntOp $R7 $R7 / 1024
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "krelvashimon ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "the krelvashimon authors"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\krelvashimon-settings.exe"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R7
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${IfThen} $R5 = 1 ${|} WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "CreatedComponentsFolder" 1 ${|}
SectionEnd

Var entry_names_this_folder  ; 1: the uninstaller removes the entry and the shortcut too

; Which install this is: the entry, under HKCU or HKLM, that names this
; folder. One for every user needs administrator rights; without them, the
; uninstaller in the install's own folder (where no standard user can
; write) is started elevated and left to do it.
Function un.onInit
  !insertmacro quit_when_temporary_folder_unsafe "un."
  Call un.check_elevated
  ; The folder by its own name, held with every folder on its way until
  ; the end: none is, or can become, a link to where others' files are.
  Call un.hold_install_folder
  ${If} $R9 != ""
    MessageBox MB_OK|MB_ICONSTOP "$(folder_not_plain)$\r$\n$\r$\n$(nothing_removed)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $entry_names_this_folder 1
  SetShellVarContext current
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $R1 $INSTDIR
  Call un.same_folder
  ${If} $R9 <> 1
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    Call un.same_folder
    ${If} $R9 = 1
      SetShellVarContext all
    ${Else}
      StrCpy $entry_names_this_folder 0
    ${EndIf}
  ${EndIf}
  ${If} ${ShellVarContextAll}
  ${AndIf} $elevated = 0
    ${If} $EXEDIR == $INSTDIR
      MessageBox MB_OK|MB_ICONSTOP "$(un_rights_not_granted)" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy $R0 "$INSTDIR\${UNINSTALLER}"
    StrCpy $R1 "_?=$INSTDIR"
    ${IfThen} ${Silent} ${|} StrCpy $R1 "/S _?=$INSTDIR" ${|}
    Call un.start_elevated
    ${IfThen} $R2 == "" ${|} StrCpy $R2 2 ${|}
    SetErrorLevel $R2
    Quit
  ${EndIf}
FunctionEnd

Section "un.krelvashimon" un_main
  SectionIn RO
  Call un.require_removable
  Call un.set_aside_removed
  !insertmacro our_files $INSTDIR un.remove_aside
  ReadRegDWORD $R8 SHCTX "${UNINSTALL_KEY}" "CreatedComponentsFolder"
  ${If} $R8 = 1
  ${AndIf} $entry_names_this_folder = 1
    RMDir "$INSTDIR\components"
  ${EndIf}
  RMDir "$INSTDIR\languages"
  ${If} $entry_names_this_folder = 1
    Delete "${SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  ; Started in its own folder, it cannot remove itself until it has ended.
  Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
SectionEnd

Section /o "un.$(un_settings_section)" un_settings
  !insertmacro un.remove_aside "$INSTDIR\krelvashimon.ini"
SectionEnd

; wait_for_original: $R0 is the uninstaller's own file, which the copy of
; it that runs finds in use until the uninstaller that started the copy has
; ended, at once but not always before the copy looks; up to 30 s.
Function un.wait_for_original
  StrCpy $R1 0
  ${DoWhile} $R1 < 120
    ClearErrors
    FileOpen $R2 $R0 a
    ${IfNot} ${Errors}
      FileClose $R2
      Return
    ${EndIf}
    Sleep 250
    IntOp $R1 $R1 + 1
  ${Loop}
FunctionEnd

; require_removable: nothing is removed until every file that will be can
; be; the uninstaller's own file is checked only when it runs from a copy.
!macro un.writable FILE
  StrCpy $R0 "${FILE}"
  ${If} $R0 != $EXEPATH
    ${IfThen} $R0 == "$INSTDIR\${UNINSTALLER}" ${|} Call un.wait_for_original ${|}
    Call un.require_writable
  ${EndIf}
!macroend
Function un.require_removable
  !insertmacro our_files $INSTDIR un.writable
  ${If} ${SectionIsSelected} ${un_settings}
    !insertmacro un.writable "$INSTDIR\krelvashimon.ini"
  ${EndIf}
FunctionEnd

; set_aside_removed: every file to be removed is set aside before one goes;
; one that cannot be puts the others back, and the entry stays. The
; uninstaller's own file stays where it is and goes last, so that its going
; tells a caller that the uninstall has ended.
!macro un.removable_set_aside FILE
  ${If} "${FILE}" != "$INSTDIR\${UNINSTALLER}"
    !insertmacro un.set_aside "${FILE}"
  ${EndIf}
!macroend
Function un.set_aside_removed
  !insertmacro our_files $INSTDIR un.removable_set_aside
  ${If} ${SectionIsSelected} ${un_settings}
    !insertmacro un.set_aside "$INSTDIR\krelvashimon.ini"
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${un_main} "$(un_main_description)"
  !insertmacro MUI_DESCRIPTION_TEXT ${un_settings} "$(un_settings_description)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

!delfile "${LANGUAGE_FILES}"
