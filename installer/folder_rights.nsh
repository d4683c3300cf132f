; changed_by_others: who, other than administrators, may change a folder,
; judged from its owner and access list by the rule that the settings
; window's elevated save applies (settings_file/folder_rights.h): the same
; rights, entry types and trustees, so that the two agree.

; A new file or folder in it, a deletion in it or of it, its access list or
; its owner; and the generic rights that hold them.
!define CHANGING_RIGHTS 0x500D0046
!define INHERIT_ONLY_ACE 0x8
!define EVERYONE "S-1-1-0"

; sid_text: $3 points to a security identifier; $4 is it as text
; ("S-1-5-32-544"), or "" where it cannot be read. Uses $5 and $9.
Function sid_text
  StrCpy $4 ""
  System::Call 'advapi32::ConvertSidToStringSidW(p r3, *p .r9) i .r5'
  ${If} $5 <> 0
    System::Call 'kernel32::lstrcpynW(w .r4, p r9, i ${NSIS_MAX_STRLEN}) p'
    System::Call 'kernel32::LocalFree(p r9) p'
  ${EndIf}
FunctionEnd

; trustee_allowed: $5 is 1 where the trustee $4 is Administrators, SYSTEM,
; TrustedInstaller, CREATOR OWNER (which stands for the owner, judged as
; such), $R1 (the user this runs as) or $R2 (see changed_by_others).
Function trustee_allowed
  StrCpy $5 1
  ${If} $4 == "S-1-5-32-544"
  ${OrIf} $4 == "S-1-5-18"
  ${OrIf} $4 == "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
  ${OrIf} $4 == "S-1-3-0"
    Return
  ${EndIf}
  ${If} $4 != ""
    ${IfThen} $4 == $R1 ${|} Return ${|}
    ${IfThen} $4 == $R2 ${|} Return ${|}
  ${EndIf}
  StrCpy $5 0
FunctionEnd

; changed_by_others: $R3 points to a folder's security descriptor, $R1 is
; the user this runs as, and $R2 one more trustee to count as allowed ("",
; none). $R9 is the owner where it is someone else, or the trustee of the
; first entry that lets someone else change the folder; "S-1-1-0"
; (Everyone) where there is no access list or the owner or the list cannot
; be read; "" where only administrators may change it. Uses $0 to $9.
Function changed_by_others
  StrCpy $R9 ${EVERYONE}
  System::Call 'advapi32::GetSecurityDescriptorOwner(p R3, *p .r3, *i .r1) i .r2'
  ${If} $2 = 0
  ${OrIf} $3 = 0
    Return
  ${EndIf}
  Call sid_text
  Call trustee_allowed
  ${If} $5 = 0
    ${IfThen} $4 != "" ${|} StrCpy $R9 $4 ${|}
    Return
  ${EndIf}
  System::Call 'advapi32::GetSecurityDescriptorDacl(p R3, *i .r1, *p .r6, *i .r2) i .r5'
  ${If} $5 = 0
  ${OrIf} $1 = 0
  ${OrIf} $6 = 0
    Return
  ${EndIf}
  StrCpy $R9 ""
  System::Call '*$6(&i1, &i1, &i2, &i2 .r7)'
  StrCpy $8 0
  ${DoWhile} $8 < $7
    System::Call 'advapi32::GetAce(p r6, i r8, *p .r0) i .r5'
    IntOp $8 $8 + 1
    ; An entry that cannot be read allows nothing.
    ${IfThen} $5 = 0 ${|} ${Continue} ${|}
    System::Call '*$0(&i1 .r1, &i1 .r2, &i2, i .r5)'
    IntOp $2 $2 & ${INHERIT_ONLY_ACE}
    IntOp $5 $5 & ${CHANGING_RIGHTS}
    ${If} $2 <> 0
    ${OrIf} $5 = 0
      ${Continue}
    ${EndIf}
    ; The allowing types: plain and callback name the trustee after the
    ; mask; object and callback object after the object types present.
    ${If} $1 = 0x0
    ${OrIf} $1 = 0x9
      IntPtrOp $3 $0 + 8
    ${ElseIf} $1 = 0x5
    ${OrIf} $1 = 0xB
      System::Call '*$0(i, i, i .r2)'
      IntPtrOp $3 $0 + 12
      IntOp $5 $2 & 1
      ${IfThen} $5 <> 0 ${|} IntPtrOp $3 $3 + 16 ${|}
      IntOp $5 $2 & 2
      ${IfThen} $5 <> 0 ${|} IntPtrOp $3 $3 + 16 ${|}
    ${Else}
      ${Continue}
    ${EndIf}
    Call sid_text
    Call trustee_allowed
    ${If} $5 = 0
      StrCpy $R9 $4
      ${IfThen} $R9 == "" ${|} StrCpy $R9 ${EVERYONE} ${|}
      Return
    ${EndIf}
  ${Loop}
FunctionEnd
