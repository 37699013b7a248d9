; The Windows installer of Tamrel, built by makensis from the build tree (cmake/WindowsPackaging.cmake
; gives the defines below). It installs for the current user, with no administrator rights, unless
; asked to install for all users; a second run upgrades the installation it finds, in its folder.
;
;   VERSION   the program's version, such as 1.0.0
;   FILES     the folder holding tamrel.exe, LICENSE.txt and NOTICES.txt
;   ICON      the program's icon
;   HOMEPAGE  the program's home page
;   OUTFILE   the installer to write
;
; Command line: /S installs silently; /AllUsers installs for all users (Program Files, which needs
; administrator rights), /CurrentUser for the current user (the default); /D=folder, last, chooses
; the folder of a new installation.

Unicode true
Target amd64-unicode
ManifestSupportedOS Win10
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include x64.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamrel"
; Where an earlier installer kept nothing but an empty key.
!define OLD_VENDOR_KEY "Software\Tamrel developers"

Name "Tamrel"
Caption "$(Caption)"
BrandingText "Tamrel ${VERSION}"
OutFile "${OUTFILE}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tamrel"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tamrel installer"
VIAddVersionKey /LANG=1033 "CompanyName" "Tamrel developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 Tamrel developers. MIT licence."
VIAddVersionKey /LANG=1033 "OriginalFilename" "tamrel-${VERSION}-windows-x64.exe"

Var AllUsers        ; 1: for all users; 0: for the current user
Var Upgrading       ; 1: an installation was found, and is upgraded in its folder
Var ChosenByCaller  ; 1: the folder came from /D
Var ModeUser
Var ModeAll

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tamrel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunTamrel)"

!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpgrading
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English where the system speaks neither; Russian on a Russian system. The installer takes the
; system's language without asking.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString Caption ${LANG_ENGLISH} "Tamrel ${VERSION} Setup"
LangString Caption ${LANG_RUSSIAN} "Установка Tamrel ${VERSION}"
LangString TooOld ${LANG_ENGLISH} "Tamrel needs 64-bit Windows 10 or later."
LangString TooOld ${LANG_RUSSIAN} "Для Tamrel нужна 64-разрядная Windows 10 или более новая."
LangString ModeTitle ${LANG_ENGLISH} "Installation for"
LangString ModeTitle ${LANG_RUSSIAN} "Для кого установить"
LangString ModeSubtitle ${LANG_ENGLISH} "Choose who may use Tamrel on this computer."
LangString ModeSubtitle ${LANG_RUSSIAN} "Выберите, кто сможет пользоваться Tamrel на этом компьютере."
LangString ModeUser ${LANG_ENGLISH} "Only for me (no administrator rights needed)"
LangString ModeUser ${LANG_RUSSIAN} "Только для меня (права администратора не нужны)"
LangString ModeAll ${LANG_ENGLISH} "For all users of this computer (needs administrator rights)"
LangString ModeAll ${LANG_RUSSIAN} "Для всех пользователей компьютера (нужны права администратора)"
LangString NeedsAdmin ${LANG_ENGLISH} "Installing for all users needs administrator rights."
LangString NeedsAdmin ${LANG_RUSSIAN} "Для установки для всех пользователей нужны права администратора."
LangString RunTamrel ${LANG_ENGLISH} "Start Tamrel"
LangString RunTamrel ${LANG_RUSSIAN} "Запустить Tamrel"

; --- Installing ------------------------------------------------------------------------------

Function .onInit
    ${IfNot} ${RunningX64}
    ${OrIfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "$(TooOld)" /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    StrCpy $ChosenByCaller 0
    ${If} $INSTDIR != ""
        StrCpy $ChosenByCaller 1
    ${EndIf}

    ; An installation already there is upgraded where it stands, for whom it was made.
    StrCpy $Upgrading 0
    StrCpy $AllUsers 0
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
        StrCpy $Upgrading 1
        StrCpy $INSTDIR $0
    ${ElseIf} $1 != ""
        StrCpy $Upgrading 1
        StrCpy $AllUsers 1
        StrCpy $INSTDIR $1
    ${EndIf}

    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ${If} $Upgrading == 1
    ${AndIf} $AllUsers == 1
    ${AndIf} $1 == ""
        StrCpy $Upgrading 0 ; asked for all users, where only the current user had it
    ${EndIf}
    ${If} $Upgrading == 1
    ${AndIf} $AllUsers == 0
    ${AndIf} $0 == ""
        StrCpy $Upgrading 0 ; asked for the current user, where all users had it
    ${EndIf}
    ${If} $Upgrading == 0
    ${AndIf} $ChosenByCaller == 0
        Call DefaultFolder
    ${EndIf}
    ${If} $AllUsers == 1
    ${AndIf} ${Silent}
        Call RequireAdmin
    ${EndIf}
FunctionEnd

Function DefaultFolder
    ${If} $AllUsers == 1
        StrCpy $INSTDIR "$PROGRAMFILES64\Tamrel"
    ${Else}
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Tamrel"
    ${EndIf}
FunctionEnd

Function RequireAdmin
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdmin)" /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

Function ModePage
    ${If} $Upgrading == 1
        Abort ; an upgrade stays with the installation it finds
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 20u 100% 12u "$(ModeUser)"
    Pop $ModeUser
    ${NSD_CreateRadioButton} 0 40u 100% 12u "$(ModeAll)"
    Pop $ModeAll
    ${If} $AllUsers == 1
        ${NSD_Check} $ModeAll
    ${Else}
        ${NSD_Check} $ModeUser
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $ModeAll $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $AllUsers 1
        Call RequireAdmin
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    ${If} $ChosenByCaller == 0
        Call DefaultFolder
    ${EndIf}
FunctionEnd

Function SkipWhenUpgrading
    ${If} $Upgrading == 1
        Abort
    ${EndIf}
FunctionEnd

Section "Tamrel"
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ; The installation being upgraded takes its own files away first, so that nothing of it is
    ; left beside the new one; its uninstaller runs where it is, and goes with the rest.
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
        ExecWait '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
        Delete "$INSTDIR\Uninstall.exe"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File "${FILES}\tamrel.exe"
    File "${FILES}\LICENSE.txt"
    File "${FILES}\NOTICES.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tamrel.lnk" "$INSTDIR\tamrel.exe"

    ; «Apps» and «Programs and Features» read these.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Tamrel"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Tamrel developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamrel.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; --- Uninstalling ----------------------------------------------------------------------------

Function un.onInit
    SetRegView 64
    ; Installed for all users when the machine's entry names this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$INSTDIR\tamrel.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\NOTICES.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Tamrel.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    Push HKLM
    Call un.DeleteOldVendorKey
    Push HKCU
    Call un.DeleteOldVendorKey
SectionEnd

; Deletes the key an earlier installer left, when nothing is in it: no key, no value, and no
; text in its default value.
Function un.DeleteOldVendorKey
    Pop $0
    ${If} $0 == HKLM
        EnumRegKey $1 HKLM "${OLD_VENDOR_KEY}" 0
        EnumRegValue $2 HKLM "${OLD_VENDOR_KEY}" 0
        ReadRegStr $3 HKLM "${OLD_VENDOR_KEY}" ""
        ${If} $1 == ""
        ${AndIf} $2 == ""
        ${AndIf} $3 == ""
            DeleteRegKey HKLM "${OLD_VENDOR_KEY}"
        ${EndIf}
    ${Else}
        EnumRegKey $1 HKCU "${OLD_VENDOR_KEY}" 0
        EnumRegValue $2 HKCU "${OLD_VENDOR_KEY}" 0
        ReadRegStr $3 HKCU "${OLD_VENDOR_KEY}" ""
        ${If} $1 == ""
        ${AndIf} $2 == ""
        ${AndIf} $3 == ""
            DeleteRegKey HKCU "${OLD_VENDOR_KEY}"
        ${EndIf}
    ${EndIf}
FunctionEnd
