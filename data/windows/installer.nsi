; The Windows installer of Tamrel, built by makensis from the build tree (cmake/WindowsPackaging.cmake
; gives the defines below). It installs for the current user, with no administrator rights, or for
; all users; a second run upgrades the installation it finds, in its folder.
;
;   VERSION   the program's version, such as 1.0.0
;   FILES     the folder holding tamrel.exe, LICENSE.txt and NOTICES.txt
;   ICON      the program's icon
;   HOMEPAGE  the program's home page, when it has one
;   OUTFILE   the installer to write
;
; Command line: /S installs silently; /AllUsers installs for all users (Program Files, which needs
; administrator rights), /CurrentUser for the current user; with neither, the installation found
; is upgraded, and a new one is for the current user. /D=folder, last and unquoted, chooses the
; folder of a new installation. What the installer cannot do it says, and ends with a status:
;   2  cancelled             3  Tamrel is running and was not closed
;   4  no administrator rights for an installation for all users
;   5  Tamrel is installed for the other scope, and was not to be replaced
;   6  /D= was not last or was quoted   7  /D= names another folder than the installation found
;   8  the installation being replaced could not be taken away   9  another setup of Tamrel runs
; The uninstaller ends with 3 when Tamrel runs and is not closed, and 9 when a setup runs.

Unicode true
Target amd64-unicode
ManifestSupportedOS Win10
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; The installed files take the time of their installation: the installer holds no dates of the
; machine it was built on, and two builds of one commit are the same.
SetDateSave off

!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include x64.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamrel"
; Where an earlier installer kept nothing but an empty key.
!define OLD_VENDOR_KEY "Software\Tamrel developers"
; Held by a setup of Tamrel while it runs: an installer and an uninstaller never work at once.
!define SETUP_MUTEX "Local\TamrelSetup"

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
Var ScopeGiven      ; 1: /AllUsers or /CurrentUser was given
Var Replacing       ; the folder of an installation for the other scope, to be taken away first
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
LangString NeedsAdmin ${LANG_ENGLISH} "Installing Tamrel for all users needs administrator rights. Run the installer as an administrator."
LangString NeedsAdmin ${LANG_RUSSIAN} "Для установки Tamrel для всех пользователей нужны права администратора. Запустите установку от имени администратора."
LangString RunTamrel ${LANG_ENGLISH} "Start Tamrel"
LangString RunTamrel ${LANG_RUSSIAN} "Запустить Tamrel"
LangString Running ${LANG_ENGLISH} "Tamrel is running from $INSTDIR. Close it, then choose Retry."
LangString Running ${LANG_RUSSIAN} "Tamrel запущена из папки $INSTDIR. Закройте её и нажмите «Повтор»."
LangString SetupRunning ${LANG_ENGLISH} "Another setup of Tamrel is running. Let it finish, then try again."
LangString SetupRunning ${LANG_RUSSIAN} "Уже идёт другая установка или удаление Tamrel. Дождитесь её конца и попробуйте снова."
LangString OtherForUser ${LANG_ENGLISH} "Tamrel is installed for you alone, in $Replacing. Replace that installation with one for all users?"
LangString OtherForUser ${LANG_RUSSIAN} "Tamrel установлена только для вас, в папке $Replacing. Заменить её установкой для всех пользователей?"
LangString OtherForAll ${LANG_ENGLISH} "Tamrel is installed for all users, in $Replacing. Replace that installation with one for you alone?"
LangString OtherForAll ${LANG_RUSSIAN} "Tamrel установлена для всех пользователей, в папке $Replacing. Заменить её установкой только для вас?"
LangString BadFolderOption ${LANG_ENGLISH} "The folder was not taken: give /D=folder last, without quotes, even when the folder's name has blanks (/S /AllUsers /D=C:\Program Files\Tamrel)."
LangString BadFolderOption ${LANG_RUSSIAN} "Папка не принята: /D=папка пишется последней и без кавычек, даже если в имени папки есть пробелы (/S /AllUsers /D=C:\Program Files\Tamrel)."
LangString FolderTaken ${LANG_ENGLISH} "Tamrel is already installed in $R9 and is upgraded there. To install it in another folder, uninstall it first."
LangString FolderTaken ${LANG_RUSSIAN} "Tamrel уже установлена в папке $R9 и обновляется там же. Чтобы установить её в другую папку, сначала удалите её."
LangString NotReplaced ${LANG_ENGLISH} "The installation in $Replacing could not be taken away; nothing was installed."
LangString NotReplaced ${LANG_RUSSIAN} "Установку в папке $Replacing не удалось удалить; ничего не установлено."

; Whether the text $R0 holds the text $R1, whatever the case: $R2 is 1 or 0.
!macro ContainsFunction un
Function ${un}Contains
    Push $3
    Push $4
    Push $5
    StrLen $3 $R1
    StrCpy $4 0
    StrCpy $R2 0
    ${Do}
        StrCpy $5 $R0 $3 $4
        ${If} $5 == ""
            ${Break}
        ${EndIf}
        ${If} $5 == $R1
            StrCpy $R2 1
            ${Break}
        ${EndIf}
        IntOp $4 $4 + 1
    ${Loop}
    Pop $5
    Pop $4
    Pop $3
FunctionEnd
!macroend
!insertmacro ContainsFunction ""

; What follows " /D=" in the text $R0, which it replaces; empty when it holds none.
Function AfterFolderOption
    Push $3
    Push $4
    StrCpy $3 0
    ${Do}
        StrCpy $4 $R0 4 $3
        ${If} $4 == ""
            StrCpy $R0 ""
            ${Break}
        ${EndIf}
        ${If} $4 == " /D="
            IntOp $3 $3 + 4
            StrCpy $R0 $R0 "" $3
            ${Break}
        ${EndIf}
        IntOp $3 $3 + 1
    ${Loop}
    Pop $4
    Pop $3
FunctionEnd

; Takes the setup mutex, waiting up to a minute for a setup that holds it, such as an uninstaller
; still at work after its first process returned; ends with status 9 otherwise.
!macro TakeSetupMutexFunction un
Function ${un}TakeSetupMutex
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0'
    System::Call 'kernel32::WaitForSingleObject(p r0, i 60000) i .r1'
    ${If} $1 != 0      ; WAIT_OBJECT_0
    ${AndIf} $1 != 128 ; WAIT_ABANDONED: the setup that held it ended
        MessageBox MB_OK|MB_ICONSTOP "$(SetupRunning)" /SD IDOK
        SetErrorLevel 9
        Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro TakeSetupMutexFunction ""
!insertmacro TakeSetupMutexFunction "un."

; Waits up to a minute, then ends with status 9, while an uninstaller's copy runs: an uninstaller
; hands its work to a copy of itself in the temporary folder and returns, and the copy takes the
; setup mutex only once it has started. An install begun in between would otherwise be undone by
; it. A copy runs while its program cannot be opened for writing.
Function WaitForUninstallerCopy
    StrCpy $5 0
    ${Do}
        StrCpy $6 0
        FindFirst $0 $1 "$TEMP\~nsu*.tmp"
        ${DoWhile} $1 != ""
            FindFirst $2 $3 "$TEMP\$1\*.exe"
            ${DoWhile} $3 != ""
                ClearErrors
                FileOpen $4 "$TEMP\$1\$3" a
                ${If} ${Errors}
                    StrCpy $6 1
                ${Else}
                    FileClose $4
                ${EndIf}
                FindNext $2 $3
            ${Loop}
            FindClose $2
            FindNext $0 $1
        ${Loop}
        FindClose $0
        ${If} $6 == 0
            ${Break}
        ${EndIf}
        IntOp $5 $5 + 1
        ${If} $5 > 600
            MessageBox MB_OK|MB_ICONSTOP "$(SetupRunning)" /SD IDOK
            SetErrorLevel 9
            Quit
        ${EndIf}
        Sleep 100
    ${Loop}
FunctionEnd

; Returns once tamrel.exe in $INSTDIR is not running: a running program cannot be written over or
; deleted. Asks its user to close it, again until it is closed; ends with status 3 when they
; cancel, and at once when silent, having changed nothing.
!macro WaitForTamrelFunction un
Function ${un}WaitForTamrel
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\tamrel.exe"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\tamrel.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 3
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForTamrelFunction ""
!insertmacro WaitForTamrelFunction "un."

; --- Installing ------------------------------------------------------------------------------

Function .onInit
    ${IfNot} ${RunningX64}
    ${OrIfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "$(TooOld)" /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    Call WaitForUninstallerCopy
    Call TakeSetupMutex
    StrCpy $Replacing ""

    ; /D= is taken by the installer itself only when it comes last and unquoted, and then with
    ; all that follows it: anything else is said, not ignored.
    StrCpy $ChosenByCaller 0
    ${GetParameters} $R0
    StrCpy $R1 "/D="
    Call Contains
    ${If} $R2 == 1
        MessageBox MB_OK|MB_ICONSTOP "$(BadFolderOption)" /SD IDOK
        SetErrorLevel 6
        Quit
    ${EndIf}
    ${If} $INSTDIR != ""
        StrCpy $ChosenByCaller 1
        ; The command line as given: the installer's own copy of it ends where /D= begins, and
        ; the folder it took has lost the slashes of what followed.
        System::Call 'kernel32::GetCommandLineW() w .R0'
        Call AfterFolderOption
        StrCpy $R1 " /"
        Call Contains
        ${If} $R2 == 1
            MessageBox MB_OK|MB_ICONSTOP "$(BadFolderOption)" /SD IDOK
            SetErrorLevel 6
            Quit
        ${EndIf}
    ${EndIf}

    ; For whom: as asked, else as the installation found, else the current user.
    ${GetParameters} $R0
    StrCpy $ScopeGiven 0
    StrCpy $AllUsers 0
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
        StrCpy $ScopeGiven 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
        StrCpy $ScopeGiven 1
    ${EndIf}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $ScopeGiven == 0
        ${If} $0 != ""
            StrCpy $AllUsers 0
        ${ElseIf} $1 != ""
            StrCpy $AllUsers 1
        ${EndIf}
    ${EndIf}
    Call FindInstallations
FunctionEnd

; Whether the scope chosen ($AllUsers) has an installation to upgrade, and the other one has one
; to replace; checks a folder the caller gave against the one found.
Function FindInstallations
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $Upgrading 0
    StrCpy $Replacing ""
    ${If} $AllUsers == 1
        StrCpy $R9 $1
        StrCpy $R8 $0
    ${Else}
        StrCpy $R9 $0
        StrCpy $R8 $1
    ${EndIf}
    ${If} $R9 != ""
        ${If} $ChosenByCaller == 1
        ${AndIf} $INSTDIR != $R9
            MessageBox MB_OK|MB_ICONSTOP "$(FolderTaken)" /SD IDOK
            SetErrorLevel 7
            Quit
        ${EndIf}
        StrCpy $Upgrading 1
        StrCpy $INSTDIR $R9
    ${ElseIf} $ChosenByCaller == 0
        Call DefaultFolder
    ${EndIf}
    ; One installation at a time: one for the other scope is replaced, when its user agrees.
    ${If} $R8 != ""
        StrCpy $Replacing $R8
        ${If} $AllUsers == 1
            MessageBox MB_YESNO|MB_ICONQUESTION "$(OtherForUser)" /SD IDNO IDYES replace
        ${Else}
            MessageBox MB_YESNO|MB_ICONQUESTION "$(OtherForAll)" /SD IDNO IDYES replace
        ${EndIf}
        SetErrorLevel 5
        Quit
        replace:
    ${EndIf}
    ; An installation for all users, new, upgraded or replaced, needs administrator rights.
    StrCpy $R6 0
    ${If} $AllUsers == 1
        StrCpy $R6 1
    ${ElseIf} $Replacing != ""
    ${AndIf} $Replacing == $1
        StrCpy $R6 1
    ${EndIf}
    ${If} $R6 == 1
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

; Without administrator rights, asks Windows to start the installer again with them (a silent
; installation cannot ask, and ends with status 4).
Function RequireAdmin
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        Return
    ${EndIf}
    ${If} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdmin)" /SD IDOK
        SetErrorLevel 4
        Quit
    ${EndIf}
    ${GetParameters} $R0
    ${If} $AllUsers == 1
        StrCpy $R0 "/AllUsers $R0"
    ${EndIf}
    ExecShell "runas" "$EXEPATH" "$R0"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdmin)"
        SetErrorLevel 4
    ${EndIf}
    Quit
FunctionEnd

Function ModePage
    ${If} $Upgrading == 1
    ${OrIf} $ScopeGiven == 1
        Abort ; an upgrade stays with the installation it finds, and a scope asked for stays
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
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    ${If} $ChosenByCaller == 0
        Call DefaultFolder
    ${EndIf}
    Call FindInstallations
FunctionEnd

Function SkipWhenUpgrading
    ${If} $Upgrading == 1
        Abort
    ${EndIf}
FunctionEnd

; Takes an installation away with its own uninstaller, run where it is; with status 8 when that
; fails, before anything of the new installation is written.
Function RemoveInstallation
    Pop $R7
    ${If} ${FileExists} "$R7\Uninstall.exe"
        ExecWait '"$R7\Uninstall.exe" /S /Upgrade _?=$R7' $0
        ${If} $0 != 0
            StrCpy $Replacing $R7
            MessageBox MB_OK|MB_ICONSTOP "$(NotReplaced)" /SD IDOK
            SetErrorLevel 8
            Quit
        ${EndIf}
        Delete "$R7\Uninstall.exe"
        RMDir "$R7"
    ${EndIf}
FunctionEnd

Section "Tamrel"
    ; Nothing changes while Tamrel runs from where it is to be written or taken away: a running
    ; program's file cannot be replaced, and the old installation would be half gone.
    Call WaitForTamrel
    ${If} $Replacing != ""
        Push $INSTDIR
        StrCpy $INSTDIR $Replacing
        Call WaitForTamrel
        Pop $INSTDIR
        Push $Replacing
        Call RemoveInstallation
    ${EndIf}
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ; The installation being upgraded takes its own files away first, so that nothing of it is
    ; left beside the new one.
    Push $INSTDIR
    Call RemoveInstallation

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
!ifdef HOMEPAGE
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
!endif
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
    ; Run by an installer that replaces this installation, which holds the setup mutex itself.
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/Upgrade" $R1
    ${If} ${Errors}
        Call un.TakeSetupMutex
    ${EndIf}
    ; Nothing is taken away while Tamrel runs from here.
    Call un.WaitForTamrel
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
