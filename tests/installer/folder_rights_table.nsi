; The installer's rule for who may change a folder (installer/
; folder_rights.nsh), over owners and access lists as Windows gives them,
; built here in memory: the cases of the elevated save's own table
; (tests/settings_file/folder_rights_test.cpp), and the entry types that
; name their trustee further in. Silent; the exit status is the number of
; cases judged wrongly, each written to folder_rights.log beside it.
;   makensis -WX -NOCD "-XTarget amd64-unicode" -DOUTFILE=FILE folder_rights_table.nsi
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUTFILE}"

!include LogicLib.nsh
!include "${__FILEDIR__}/../../installer/folder_rights.nsh"

!define SELF "S-1-5-21-1-2-3-1001"
!define OTHER "S-1-5-21-1-2-3-1002"
!define USERS "S-1-5-32-545"
!define TRUSTED_INSTALLER "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
; What Program Files' folders get: administrators and the system may
; change them, users read and run.
!define PROGRAM_FILES "D:(A;ID;FA;;;${TRUSTED_INSTALLER})(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;OICIIOID;GA;;;CO)(A;ID;0x1200a9;;;BU)"

Var log
Var wrong

; judged NAME STAND_IN WANT: changed_by_others on the descriptor $R3, run
; as SELF with STAND_IN counted as allowed too, names WANT ("" nobody).
!macro judged NAME STAND_IN WANT
  StrCpy $R1 "${SELF}"
  StrCpy $R2 "${STAND_IN}"
  Call changed_by_others
  ${If} $R9 == "${WANT}"
    FileWrite $log "ok: ${NAME}$\r$\n"
  ${Else}
    FileWrite $log "FAIL: ${NAME}: [$R9], want [${WANT}]$\r$\n"
    IntOp $wrong $wrong + 1
  ${EndIf}
!macroend

; case NAME SDDL WANT: the descriptor written as SDDL.
!macro case NAME SDDL WANT
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${SDDL}", i 1, *p .R3, p 0) i .r0'
  ${If} $0 = 0
    FileWrite $log "FAIL: ${NAME}: cannot make ${SDDL}$\r$\n"
    IntOp $wrong $wrong + 1
  ${Else}
    !insertmacro judged "${NAME}" "" "${WANT}"
    System::Call 'kernel32::LocalFree(p R3) p'
  ${EndIf}
!macroend

; entry_case NAME TYPE OBJECT_FLAGS MASK TRUSTEE WANT: a descriptor owned by
; Administrators with the one entry of TYPE (an object entry with
; OBJECT_FLAGS saying which object types it holds), which SDDL cannot
; write.
!macro entry_case NAME TYPE OBJECT_FLAGS MASK TRUSTEE WANT
  StrCpy $R4 ${TYPE}
  StrCpy $R5 ${OBJECT_FLAGS}
  StrCpy $R6 ${MASK}
  StrCpy $R7 "${TRUSTEE}"
  Call one_entry_descriptor
  !insertmacro judged "${NAME}" "" "${WANT}"
  System::Free $R3
!macroend

; one_entry_descriptor: $R3 a descriptor owned by Administrators whose
; access list holds one entry of type $R4, object flags $R5, mask $R6, for
; $R7; its parts in one block that System::Free releases.
Function one_entry_descriptor
  System::Alloc 1024
  Pop $R3
  IntPtrOp $1 $R3 + 64    ; the access list
  IntPtrOp $2 $R3 + 576   ; the entry, built before it is added
  IntPtrOp $3 $R3 + 832   ; the owner
  System::Call 'advapi32::InitializeSecurityDescriptor(p R3, i 1)'
  System::Call 'advapi32::CreateWellKnownSid(i 26, p 0, p r3, *i 68)'
  System::Call 'advapi32::SetSecurityDescriptorOwner(p R3, p r3, i 0)'
  System::Call 'advapi32::InitializeAcl(p r1, i 512, i 4)'
  System::Call 'advapi32::ConvertStringSidToSidW(w R7, *p .r4)'
  System::Call 'advapi32::GetLengthSid(p r4) i .r5'
  StrCpy $6 8
  ${If} $R4 = 0x5
  ${OrIf} $R4 = 0xB
    StrCpy $6 12
    System::Call '*$2(i, i, i R5)'
    IntOp $7 $R5 & 1
    ${IfThen} $7 <> 0 ${|} IntOp $6 $6 + 16 ${|}
    IntOp $7 $R5 & 2
    ${IfThen} $7 <> 0 ${|} IntOp $6 $6 + 16 ${|}
  ${EndIf}
  IntPtrOp $7 $2 + $6
  System::Call 'kernel32::RtlMoveMemory(p r7, p r4, i r5)'
  System::Call 'kernel32::LocalFree(p r4) p'
  IntOp $6 $6 + $5
  System::Call '*$2(&i1 R4, &i1 0, &i2 r6, i R6)'
  System::Call 'advapi32::AddAce(p r1, i 4, i -1, p r2, i r6)'
  System::Call 'advapi32::SetSecurityDescriptorDacl(p R3, i 1, p r1, i 0)'
FunctionEnd

Function .onInit
  StrCpy $wrong 0
  FileOpen $log "$EXEDIR\folder_rights.log" w
  !insertmacro case "Program Files, owned by TrustedInstaller" "O:${TRUSTED_INSTALLER}${PROGRAM_FILES}" ""
  !insertmacro case "Program Files, owned by Administrators" "O:BA${PROGRAM_FILES}" ""
  !insertmacro case "owned by the user herself" "O:${SELF}${PROGRAM_FILES}" ""
  !insertmacro case "owned by another user" "O:${OTHER}${PROGRAM_FILES}" "${OTHER}"
  !insertmacro case "no access list: everyone may change it" "O:BA" "S-1-1-0"
  !insertmacro case "an empty access list: no one may change it" "O:BAD:" ""
  !insertmacro case "users may add a file" "O:BAD:(A;;0x1200ab;;;BU)" "${USERS}"
  !insertmacro case "users may add a folder" "O:BAD:(A;;0x4;;;BU)" "${USERS}"
  !insertmacro case "authenticated users may modify" "O:BAD:(A;ID;0x1301bf;;;AU)" "S-1-5-11"
  !insertmacro case "another user may delete what it holds" "O:BAD:(A;;0x40;;;${OTHER})" "${OTHER}"
  !insertmacro case "another user may delete it" "O:BAD:(A;;0x10000;;;${OTHER})" "${OTHER}"
  !insertmacro case "another user may change its rights" "O:BAD:(A;;0x40000;;;${OTHER})" "${OTHER}"
  !insertmacro case "another user may take it" "O:BAD:(A;;0x80000;;;${OTHER})" "${OTHER}"
  !insertmacro case "another user holds generic write" "O:BAD:(A;;0x40000000;;;${OTHER})" "${OTHER}"
  !insertmacro case "another user holds generic all" "O:BAD:(A;;0x10000000;;;${OTHER})" "${OTHER}"
  !insertmacro case "an entry for the folders below alone" "O:BAD:(A;OICIIO;0x1301bf;;;BU)" ""
  !insertmacro case "a denying entry" "O:BAD:(D;;0x1301bf;;;BU)" ""
  !insertmacro case "users may change its attributes alone" "O:BAD:(A;;0x100;;;BU)" ""
  !insertmacro case "the first of several others is named" \
    "O:BAD:(A;;0x1200a9;;;BU)(A;;0x1301bf;;;${OTHER})(A;;0x1301bf;;;BU)" "${OTHER}"
  !insertmacro case "Wine's other Unix user, not counted on Windows" "O:S-1-5-7D:(A;;FA;;;SY)(A;;FA;;;S-1-5-7)" "S-1-5-7"
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "O:S-1-5-7D:(A;;FA;;;SY)(A;;FA;;;S-1-5-7)(A;;0x1200a9;;;WD)", i 1, *p .R3, p 0)'
  !insertmacro judged "Wine's other Unix user, counted where it stands in" "S-1-5-7" ""
  System::Call 'kernel32::LocalFree(p R3) p'
  !insertmacro entry_case "a callback entry allows too" 0x9 0 0x1301bf "${USERS}" "${USERS}"
  !insertmacro entry_case "an object entry without object types" 0x5 0 0x1301bf "${OTHER}" "${OTHER}"
  !insertmacro entry_case "an object entry with both object types" 0x5 3 0x1301bf "${OTHER}" "${OTHER}"
  !insertmacro entry_case "a callback object entry with its inherited type" 0xB 2 0x1301bf "${OTHER}" "${OTHER}"
  !insertmacro entry_case "an object entry for administrators, past both types" 0x5 3 0x1F01FF "S-1-5-32-544" ""
  !insertmacro entry_case "a callback object entry for the system, past one type" 0xB 1 0x1F01FF "S-1-5-18" ""
  FileClose $log
  SetErrorLevel $wrong
  Quit
FunctionEnd

Section
SectionEnd
