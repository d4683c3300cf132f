; Decisions about the account the installer and the uninstaller run under,
; each on values given to it, so that a test can give it an account that
; Wine cannot be: SYSTEM, LOCAL SERVICE or NETWORK SERVICE.

; temporary_folder_refusal: $R0 a profile folder, $R1 a temporary folder,
; $R2 the Windows folder; sets $R9 to 1 when the profile is a service
; account's (those lie inside the Windows folder) and the temporary folder
; is neither inside $R2\Temp nor inside that profile, or is a Low folder
; (one that programs of low integrity may write); else to 0. Uses no
; plug-in: it runs before NSIS unpacks one into that folder.
!macro temporary_folder_refusal prefix
Function ${prefix}temporary_folder_refusal
  StrCpy $R9 0
  StrLen $0 "$R2\"
  StrCpy $1 $R0 $0
  ${IfThen} $1 != "$R2\" ${|} Return ${|}
  StrCpy $R9 1
  StrLen $0 "$R2\Temp"
  StrCpy $1 $R1 $0
  StrCpy $2 $R1 1 $0
  ${If} $1 == "$R2\Temp"
    ${IfThen} $2 == "" ${|} StrCpy $R9 0 ${|}
    ${IfThen} $2 == "\" ${|} StrCpy $R9 0 ${|}
  ${EndIf}
  StrLen $0 "$R0\"
  StrCpy $1 $R1 $0
  ${IfThen} $1 == "$R0\" ${|} StrCpy $R9 0 ${|}
  ; Each name on the way, between backslashes.
  StrCpy $0 "$R1\"
  ${Do}
    StrCpy $1 0
    ${Do}
      StrCpy $2 $0 1 $1
      ${IfThen} $2 == "\" ${|} ${ExitDo} ${|}
      ${IfThen} $2 == "" ${|} Return ${|}
      IntOp $1 $1 + 1
    ${Loop}
    StrCpy $2 $0 $1
    ${IfThen} $2 == "Low" ${|} StrCpy $R9 1 ${|}
    IntOp $1 $1 + 1
    StrCpy $0 $0 "" $1
  ${LoopUntil} $0 == ""
FunctionEnd
!macroend

; sid_is_service_account: $R0 points to a SID; sets $R9 to 1 when it is
; SYSTEM's (S-1-5-18), LOCAL SERVICE's (S-1-5-19) or NETWORK SERVICE's
; (S-1-5-20), else to 0.
!define WIN_LOCAL_SYSTEM_SID 22
!define WIN_LOCAL_SERVICE_SID 23
!define WIN_NETWORK_SERVICE_SID 24
Function sid_is_service_account
  StrCpy $R9 0
  ${ForEach} $0 ${WIN_LOCAL_SYSTEM_SID} ${WIN_NETWORK_SERVICE_SID} + 1
    System::Call 'advapi32::IsWellKnownSid(p R0, i r0) i .r1'
    ${IfThen} $1 <> 0 ${|} StrCpy $R9 1 ${|}
  ${Next}
FunctionEnd
