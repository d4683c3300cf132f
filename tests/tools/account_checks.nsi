; Runs the installer's account decisions on values given on its command
; line, for accounts that Wine cannot run as; its exit status is the
; decision (1 yes, 0 no; 3 for a command line it cannot take):
;   account_checks.exe sid SID
;   account_checks.exe temporary_folder PROFILE|TEMP|WINDIR
; Built with -DINSTALLER=the installer's folder and -DOUTFILE=FILE.
Unicode true
RequestExecutionLevel user
SilentInstall silent
OutFile "${OUTFILE}"
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include "${INSTALLER}/accounts.nsh"
!insertmacro temporary_folder_refusal ""

Section
  SetErrorLevel 3
  ${GetParameters} $5
  ${WordFind} $5 " " "+1" $6
  StrLen $8 $6
  StrCpy $7 $5 "" $8
  StrCpy $7 $7 "" 1
  ${If} $6 == "sid"
    System::Call 'advapi32::ConvertStringSidToSidW(w r7, *p .R0) i .r8'
    ${IfThen} $8 = 0 ${|} Return ${|}
    Call sid_is_service_account
    System::Call 'kernel32::LocalFree(p R0)'
  ${ElseIf} $6 == "temporary_folder"
    ${WordFind} $7 "|" "+1" $R0
    ${WordFind} $7 "|" "+2" $R1
    ${WordFind} $7 "|" "+3" $R2
    Call temporary_folder_refusal
  ${Else}
    Return
  ${EndIf}
  SetErrorLevel $R9
SectionEnd
