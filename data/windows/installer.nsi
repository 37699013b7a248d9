; The Windows installer of Tamrel and its uninstaller, built by makensis from the build tree
; (cmake/WindowsPackaging.cmake gives the defines below). The installer installs for the current
; user, with no administrator rights, or for all users; a second run upgrades the installation it
; finds, in its folder. Built with UNINSTALLER defined, the same script gives the uninstaller that
; the installer puts beside the program.
;
;   VERSION   the program's version, such as 1.0.0
;   FILES     the folder holding tamrel.exe, LICENSE.txt and NOTICES.txt
;   ICON      the program's icon
;   HOMEPAGE  the program's home page, when it has one
;   OUTFILE   the installer (or the uninstaller) to write
;   UNINSTALLER_FILE  the uninstaller the installer installs, built before it
;   STANDARD_USER_FOR_TESTS   set only for the tests' own build of it, never released: Wine runs
;             every program as an administrator, and TAMREL_TEST_STANDARD_USER=1 in the
;             environment then makes this one run as if it had no administrator rights
;
; Command line: /S installs silently (written /s too, or run together with what follows it, a line
; that is then refused with 6 as silently); /AllUsers installs for all users (Program Files, which needs
; administrator rights), /CurrentUser for the current user; with neither, the installation found
; is upgraded, and a new one is for the current user. /D=folder, last, unquoted and whole (such as
; C:\Tools\Tamrel), chooses the folder of a new installation. /LOG=file adds to the file what the
; installer does and the status it ends with. /? shows this usage and installs nothing. What the
; installer cannot do it says, changing nothing, and ends with a status:
;   0  installed                                      1  cancelled by its user
;   2  not for this Windows: it needs 64-bit Windows 10 or later
;   3  Tamrel is running and was not closed
;   4  no administrator rights for an installation for all users
;   5  Tamrel is installed for the other scope, and was not to be replaced
;   6  the command line was not taken: a switch it does not know, both scopes at once, a /D=
;      that is not last, quoted, relative, a drive's root or empty, or a /LOG= file that cannot
;      be opened for writing
;   7  /D= names another folder than the installation found
;   8  the installation being replaced could not be taken away
;   1618 another setup of Tamrel runs: the status of Windows Installer for another installation
;      in progress, on which deployment tools try again later
;   10 a file of the installation is held open by another program, and was not let go
;   11 a file could not be written or put in place although the folder was free a moment before:
;      the installation found is put back as it was, and a new one leaves nothing
;   12 the usage shown, for /?, and nothing installed: in a message box, or with /S on the
;      installer's output (or the console it was started from), in UTF-8
;   13 a newer Tamrel is installed, and /AllowDowngrade was not given
; The uninstaller takes /S (written as the installer takes it), ends with 0 when Tamrel is taken
; away, with 3, 4, 6, 10 and 1618 as the installer does, and with 11 when a file could not be taken
; away although it was free a moment before (the installation then stays in the list of programs).
; It works where it stands, however it is started, and returns once all is done, with that status:
; it is built as a program of its own rather than as the stub's uninstaller, which hands its work
; to a copy of itself in the temporary folder and returns at once with 0. (_?=folder, which earlier
; uninstall entries give, names the folder to take away, as it did.)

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
!include WordFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamrel"
; Where an earlier installer kept nothing but an empty key.
!define OLD_VENDOR_KEY "Software\Tamrel developers"
; Held by a setup of Tamrel while it runs: an installer and an uninstaller never work at once.
!define SETUP_MUTEX "Local\TamrelSetup"

Name "Tamrel"
!ifdef UNINSTALLER
Caption "$(UnCaption)"
!else
Caption "$(Caption)"
!endif
BrandingText "Tamrel ${VERSION}"
OutFile "${OUTFILE}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tamrel"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "Tamrel developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 Tamrel developers. MIT licence."
!ifdef UNINSTALLER
VIAddVersionKey /LANG=1033 "FileDescription" "Tamrel uninstaller"
VIAddVersionKey /LANG=1033 "OriginalFilename" "Uninstall.exe"
!else
VIAddVersionKey /LANG=1033 "FileDescription" "Tamrel installer"
VIAddVersionKey /LANG=1033 "OriginalFilename" "tamrel-${VERSION}-windows-x64.exe"
!endif

Var SetupMutex      ; the setup mutex, held from TakeSetupMutex on
Var LogFile         ; the handle of the log that /LOG= asks for, or nothing
Var LogPath         ; its file
Var LogLine         ; the line WriteLog writes
!ifndef UNINSTALLER
Var AllUsers        ; 1: for all users; 0: for the current user
Var Upgrading       ; 1: an installation was found, and is upgraded in its folder
Var ChosenByCaller  ; 1: the folder came from /D
Var ScopeGiven      ; 1: /AllUsers or /CurrentUser was given
Var Replacing       ; the folder of an installation for the other scope, to be taken away first
Var ModeUser
Var ModeAll
Var WriteFailed     ; 1: a file of the new installation could not be written or put in place
Var AsideExe        ; 1 each: the old file is moved aside, under its name with .old
Var AsideLicense
Var AsideNotices
Var AsideUninstaller
Var PlacedExe       ; 1 each: the new file has taken its name
Var PlacedLicense
Var PlacedNotices
Var PlacedUninstaller
Var AllowDowngrade  ; 1: /AllowDowngrade was given
Var LeftBehind      ; the new files of an upgrade put back that could not be taken away
Var MadeFolder      ; the highest folder that this installation made, or nothing
!else
Var UpgradeRun      ; 1: the uninstaller was run by an installer that replaces the installation
Var OwnFolder       ; the uninstaller's own folder, named in full
!endif

!define MUI_ICON "${ICON}"
!define MUI_CUSTOMFUNCTION_ABORT LogCancelled
!ifndef UNINSTALLER
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tamrel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunTamrel)"

!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpgrading
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!else
; The pages an uninstaller shows: what it takes away, from where, then its work. (Cancelled on the
; first page, it ends at once: nothing was begun.)
InstallButtonText "$(UnButton)"
Page custom ConfirmPage
!define MUI_PAGE_HEADER_TEXT "$(UnWorkTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(UnWorkSubtitle)"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$(UnDoneTitle)"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(UnDoneSubtitle)"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$(UnAbortTitle)"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(UnAbortSubtitle)"
!insertmacro MUI_PAGE_INSTFILES
!endif

; English where the system speaks neither; Russian on a Russian system. The installer takes the
; system's language without asking.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString Caption ${LANG_ENGLISH} "Tamrel ${VERSION} Setup"
LangString Caption ${LANG_RUSSIAN} "Установка Tamrel ${VERSION}"
LangString UnCaption ${LANG_ENGLISH} "Tamrel Uninstall"
LangString UnCaption ${LANG_RUSSIAN} "Удаление Tamrel"
LangString UnButton ${LANG_ENGLISH} "&Uninstall"
LangString UnButton ${LANG_RUSSIAN} "&Удалить"
LangString UnConfirmTitle ${LANG_ENGLISH} "Uninstall Tamrel"
LangString UnConfirmTitle ${LANG_RUSSIAN} "Удаление Tamrel"
LangString UnConfirmSubtitle ${LANG_ENGLISH} "Remove Tamrel from your computer."
LangString UnConfirmSubtitle ${LANG_RUSSIAN} "Удаление Tamrel с компьютера."
LangString UnConfirmText ${LANG_ENGLISH} "Tamrel will be uninstalled from the following folder. Click Uninstall to start the uninstallation."
LangString UnConfirmText ${LANG_RUSSIAN} "Tamrel будет удалена из этой папки. Нажмите «Удалить», чтобы начать удаление."
LangString UnFrom ${LANG_ENGLISH} "Uninstalling from:"
LangString UnFrom ${LANG_RUSSIAN} "Удаление из:"
LangString UnWorkTitle ${LANG_ENGLISH} "Uninstalling"
LangString UnWorkTitle ${LANG_RUSSIAN} "Удаление"
LangString UnWorkSubtitle ${LANG_ENGLISH} "Please wait while Tamrel is being uninstalled."
LangString UnWorkSubtitle ${LANG_RUSSIAN} "Подождите, пока Tamrel удаляется."
LangString UnDoneTitle ${LANG_ENGLISH} "Uninstallation Complete"
LangString UnDoneTitle ${LANG_RUSSIAN} "Удаление завершено"
LangString UnDoneSubtitle ${LANG_ENGLISH} "Uninstall was completed successfully."
LangString UnDoneSubtitle ${LANG_RUSSIAN} "Tamrel удалена с компьютера."
LangString UnAbortTitle ${LANG_ENGLISH} "Uninstallation Aborted"
LangString UnAbortTitle ${LANG_RUSSIAN} "Удаление прервано"
LangString UnAbortSubtitle ${LANG_ENGLISH} "Uninstall was not completed successfully."
LangString UnAbortSubtitle ${LANG_RUSSIAN} "Удаление не завершено."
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
LangString SetupRunning ${LANG_ENGLISH} "Another setup of Tamrel is running. Let it finish, then choose Retry."
LangString SetupRunning ${LANG_RUSSIAN} "Уже идёт другая установка или удаление Tamrel. Дождитесь её конца и нажмите «Повтор»."
LangString OtherForUser ${LANG_ENGLISH} "Tamrel is installed for you alone, in $Replacing. Replace that installation with one for all users?"
LangString OtherForUser ${LANG_RUSSIAN} "Tamrel установлена только для вас, в папке $Replacing. Заменить её установкой для всех пользователей?"
LangString OtherForAll ${LANG_ENGLISH} "Tamrel is installed for all users, in $Replacing. Replace that installation with one for you alone?"
LangString OtherForAll ${LANG_RUSSIAN} "Tamrel установлена для всех пользователей, в папке $Replacing. Заменить её установкой только для вас?"
LangString BadFolderOption ${LANG_ENGLISH} "The folder was not taken, and nothing was installed: give /D= last, with a whole folder path that is not a drive's root, without quotes even when the folder's name has blanks (/S /AllUsers /D=C:\Program Files\Tamrel)."
LangString BadFolderOption ${LANG_RUSSIAN} "Папка не принята, ничего не установлено: /D= пишется последней, с полным путём папки, но не корнем диска, и без кавычек, даже если в имени папки есть пробелы (/S /AllUsers /D=C:\Program Files\Tamrel)."
LangString Newer ${LANG_ENGLISH} "Tamrel $R7 is installed, newer than this one (${VERSION}); nothing was changed. To install the older one over it, give /AllowDowngrade."
LangString Newer ${LANG_RUSSIAN} "Установлена Tamrel $R7, новее этой (${VERSION}); ничего не изменено. Чтобы установить поверх неё более старую, дайте ключ /AllowDowngrade."
LangString FolderTaken ${LANG_ENGLISH} "Tamrel is already installed in $R9 and is upgraded there. To install it in another folder, uninstall it first."
LangString FolderTaken ${LANG_RUSSIAN} "Tamrel уже установлена в папке $R9 и обновляется там же. Чтобы установить её в другую папку, сначала удалите её."
LangString NotReplaced ${LANG_ENGLISH} "The installation in $Replacing could not be taken away; nothing was installed."
LangString NotReplaced ${LANG_RUSSIAN} "Установку в папке $Replacing не удалось удалить; ничего не установлено."
LangString Usage ${LANG_ENGLISH} "Usage: $EXEFILE [/S] [/AllUsers | /CurrentUser] [/AllowDowngrade] [/LOG=file] [/D=folder]$\r$\n$\r$\n/S: installs without asking anything.$\r$\n/AllUsers: for all users of the computer (needs administrator rights).$\r$\n/CurrentUser: for the current user alone.$\r$\n/AllowDowngrade: installs over a newer installation.$\r$\n/LOG=file: adds what the installer does, and its status, to the file (quoted whole when its path has blanks).$\r$\n/D=folder: the folder of a new installation, given last, whole and without quotes, even with blanks in it (/D=C:\My Tools\Tamrel).$\r$\n/?: shows this and installs nothing."
LangString Usage ${LANG_RUSSIAN} "Запуск: $EXEFILE [/S] [/AllUsers | /CurrentUser] [/AllowDowngrade] [/LOG=файл] [/D=папка]$\r$\n$\r$\n/S: установить, ни о чём не спрашивая.$\r$\n/AllUsers: для всех пользователей компьютера (нужны права администратора).$\r$\n/CurrentUser: только для текущего пользователя.$\r$\n/AllowDowngrade: установить поверх более новой установки.$\r$\n/LOG=файл: дописать в файл, что сделала установка и с каким кодом завершилась (в кавычках целиком, если в пути есть пробелы).$\r$\n/D=папка: папка новой установки; пишется последней, полностью и без кавычек, даже с пробелами в имени (/D=C:\Мои программы\Tamrel).$\r$\n/?: показать это и ничего не устанавливать."
LangString UnUsage ${LANG_ENGLISH} "Usage: $EXEFILE [/S] [/LOG=file]$\r$\n$\r$\n/S: takes Tamrel away without asking anything.$\r$\n/LOG=file: adds what the uninstaller does, and its status, to the file."
LangString UnUsage ${LANG_RUSSIAN} "Запуск: $EXEFILE [/S] [/LOG=файл]$\r$\n$\r$\n/S: удалить Tamrel, ни о чём не спрашивая.$\r$\n/LOG=файл: дописать в файл, что сделало удаление и с каким кодом завершилось."
LangString LogNotOpened ${LANG_ENGLISH} "The log «$LogPath» could not be opened for writing; nothing was changed."
LangString LogNotOpened ${LANG_RUSSIAN} "Не удалось открыть журнал «$LogPath» для записи; ничего не изменено."
LangString UnknownSwitch ${LANG_ENGLISH} "«$R1» is not a switch of this program; nothing was changed."
LangString UnknownSwitch ${LANG_RUSSIAN} "«$R1» — не ключ этой программы; ничего не изменено."
LangString TwoScopes ${LANG_ENGLISH} "/AllUsers and /CurrentUser were both given; give one of them. Nothing was installed."
LangString TwoScopes ${LANG_RUSSIAN} "Даны и /AllUsers, и /CurrentUser; дайте только один из них. Ничего не установлено."
LangString FileHeld ${LANG_ENGLISH} "$R5 is held open by another program. Close that program, then choose Retry."
LangString FileHeld ${LANG_RUSSIAN} "Файл $R5 открыт другой программой. Закройте её и нажмите «Повтор»."
LangString NotWritten ${LANG_ENGLISH} "The files of Tamrel could not be written in $INSTDIR. Nothing was changed."
LangString NotWritten ${LANG_RUSSIAN} "Не удалось записать файлы Tamrel в папку $INSTDIR. Ничего не изменено."
LangString StagedLeft ${LANG_ENGLISH} "Another program holds these new files open, and they were left in the folder:$LeftBehind. The next upgrade or the uninstall takes them away."
LangString StagedLeft ${LANG_RUSSIAN} "Эти новые файлы открыты другой программой и остались в папке:$LeftBehind. Их удалит следующее обновление или удаление программы."
LangString NotRemoved ${LANG_ENGLISH} "Some files could not be taken away from $INSTDIR."
LangString NotRemoved ${LANG_RUSSIAN} "Не удалось удалить некоторые файлы из папки $INSTDIR."

; The ways the program ends, each with its status in the log when there is one: Refuse says its
; text in a box too, unless silent; EndWith only writes it, its user having been told already or
; having asked for nothing to be shown.
!macro EndWith status text
    StrCpy $LogLine "status ${status}: ${text}"
    Call WriteLog
    SetErrorLevel ${status}
    Quit
!macroend
!macro Refuse status text
    MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
    !insertmacro EndWith ${status} "${text}"
!macroend
!macro Log text
    StrCpy $LogLine "${text}"
    Call WriteLog
!macroend

; The folder $0 without the slashes at its end, but a drive's root's (C:\).
Function NoEndingSlash
    Push $1
    Push $2
    ${Do}
        StrCpy $1 $0 1 -1
        StrLen $2 $0
        ${If} $1 != "\"
        ${OrIf} $2 <= 3
            ${Break}
        ${EndIf}
        StrCpy $0 $0 -1
    ${Loop}
    Pop $2
    Pop $1
FunctionEnd

; Whether the text $R0 holds the text $R1, whatever the case: $R2 is 1 or 0.
Function Contains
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

; Takes the first word of $R0 into $R1, and leaves the rest in $R0; words are parted by blanks
; and tabs, but for those between double quotes, which are not part of the word
; ("/LOG=C:\My Logs\tamrel.log" and /LOG="C:\My Logs\tamrel.log" are one word), and $R1 is empty
; when none is left.
Function NextWord
    Push $3
    Push $4
    Push $5
    ${Do}
        StrCpy $3 $R0 1
        ${If} $3 != " "
        ${AndIf} $3 != "$\t"
            ${Break}
        ${EndIf}
        StrCpy $R0 $R0 "" 1
    ${Loop}
    StrCpy $R1 ""
    StrCpy $4 0
    StrCpy $5 0
    ${Do}
        StrCpy $3 $R0 1 $4
        ${If} $3 == ""
            ${Break}
        ${ElseIf} $3 == '"'
            IntOp $5 1 - $5
        ${Else}
            ${If} $5 == 0
                ${If} $3 == " "
                ${OrIf} $3 == "$\t"
                    ${Break}
                ${EndIf}
            ${EndIf}
            StrCpy $R1 "$R1$3"
        ${EndIf}
        IntOp $4 $4 + 1
    ${Loop}
    StrCpy $R0 $R0 "" $4
    Pop $5
    Pop $4
    Pop $3
FunctionEnd

; Writes the text $R0 to the file or console $0 in UTF-8, so that a Russian text reads whole
; whatever the console's code page.
Function WriteUtf8
    Push $1
    Push $2
    Push $3
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R0, i -1, p 0, i 0, p 0, p 0) i .r1'
    ${If} $1 > 1
        System::Alloc $1
        Pop $2
        System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R0, i -1, p r2, i r1, p 0, p 0) i .r1'
        IntOp $1 $1 - 1
        System::Call 'kernel32::WriteFile(p r0, p r2, i r1, *i .r3, p 0)'
        System::Free $2
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; The log that /LOG=file asks for: each line with its local time, in UTF-8, appended to the file,
; which a copy of the program started with administrator rights writes to as well. The command
; line, what the program found and did, and the status it ends with, with what it said.
Function TakeLog
    Push $R0
    Push $R1
    Push $2
    StrCpy $LogFile ""
    ${GetParameters} $R0
    ${Do}
        Call NextWord
        ${If} $R1 == ""
            ${Break}
        ${EndIf}
        StrCpy $2 $R1 5
        ${If} $2 == "/LOG="
            StrCpy $LogPath $R1 "" 5
            ; FILE_APPEND_DATA, shared for reading and writing, made when it is not there
            System::Call 'kernel32::CreateFileW(w "$LogPath", i 4, i 3, p 0, i 4, i 0x80, p 0) p .r2'
            ${If} $LogPath == ""
            ${OrIf} $2 P= -1
                !insertmacro Refuse 6 "$(LogNotOpened)"
            ${EndIf}
            StrCpy $LogFile $2
        ${EndIf}
    ${Loop}
    Pop $2
    Pop $R1
    Pop $R0
    System::Call 'kernel32::GetCommandLineW() w .s'
    Pop $LogLine
!ifdef UNINSTALLER
    StrCpy $LogLine "Tamrel ${VERSION} uninstaller, started as: $LogLine"
!else
    StrCpy $LogLine "Tamrel ${VERSION} installer, started as: $LogLine"
!endif
    Call WriteLog
FunctionEnd

; Writes $LogLine to the log, when there is one.
Function WriteLog
    ${If} $LogFile == ""
        Return
    ${EndIf}
    Push $R0
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
    StrCpy $R0 "$2-$1-$0 $4:$5:$6  $LogLine$\r$\n"
    StrCpy $0 $LogFile
    Call WriteUtf8
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
    Pop $R0
FunctionEnd

; Cancelled by its user, on a page or during the work.
Function LogCancelled
    !insertmacro Log "status 1: cancelled by its user"
FunctionEnd

; The end of work done whole: status 0, unless the work set another and logged it.
Function .onInstSuccess
    GetErrorLevel $0
    ${If} $0 == -1
    ${OrIf} $0 == 0
!ifdef UNINSTALLER
        !insertmacro Log "status 0: Tamrel is taken away from $INSTDIR"
!else
        !insertmacro Log "status 0: Tamrel ${VERSION} is installed in $INSTDIR"
!endif
    ${EndIf}
FunctionEnd

; Goes silent for a command line that asks for it in any spelling the stub does not take: /s, or
; /S run together with what follows (/S/AllUsers). Run as a deployment tool runs it, nothing would
; ever answer a page or a box; a line so written is then taken, or refused with its status,
; without a word on the screen. Called before anything is shown.
Function TakeSilent
    Push $R0
    Push $R1
    Push $2
    ${GetParameters} $R0
    ${Do}
        Call NextWord
        ${If} $R1 == ""
            ${Break}
        ${EndIf}
        StrCpy $2 $R1 2
        ; LogicLib's == takes no account of case.
        ${If} $2 == "/S"
            SetSilent silent
        ${EndIf}
    ${Loop}
    Pop $2
    Pop $R1
    Pop $R0
FunctionEnd

; Takes the setup mutex, waiting for a setup that holds it, such as an uninstaller still at work
; after its first process returned: silently up to a minute, then ending with status 9; with its
; user, a moment, then asking them to let the other finish.
Function TakeSetupMutex
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0'
    StrCpy $SetupMutex $0
    ${Do}
        StrCpy $2 2000
        ${If} ${Silent}
            StrCpy $2 60000
        ${EndIf}
        System::Call 'kernel32::WaitForSingleObject(p r0, i r2) i .r1'
        ${If} $1 == 0       ; WAIT_OBJECT_0
        ${OrIf} $1 == 128   ; WAIT_ABANDONED: the setup that held it ended
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(SetupRunning)" /SD IDCANCEL IDRETRY retry
        !insertmacro EndWith 1618 "$(SetupRunning)"
        retry:
    ${Loop}
FunctionEnd

; Whether the program $R0 is one of Tamrel's setups, by the product name of its version resource:
; $R2 is 1 or 0. Other programs' setups are made by the same tool and run from folders of the same
; names, and are none of Tamrel's business.
Function IsTamrelSetup
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    StrCpy $R2 0
    System::Call 'version::GetFileVersionInfoSizeW(w R0, p 0) i .r0'
    ${If} $0 > 0
        System::Alloc $0
        Pop $1
        System::Call 'version::GetFileVersionInfoW(w R0, i 0, i r0, p r1) i .r2'
        ${If} $2 != 0
            System::Call 'version::VerQueryValueW(p r1, w "\VarFileInfo\Translation", *p .r3, *i .r4) i .r2'
            ${If} $2 != 0
            ${AndIf} $4 >= 4
                System::Call '*$3(&i2 .r5, &i2 .r6)'
                IntFmt $5 "%04x" $5
                IntFmt $6 "%04x" $6
                System::Call 'version::VerQueryValueW(p r1, w "\StringFileInfo\$5$6\ProductName", *p .r3, *i .r4) i .r2'
                ${If} $2 != 0
                    System::Call '*$3(&w64 .r5)'
                    ${If} $5 == "Tamrel"
                        StrCpy $R2 1
                    ${EndIf}
                ${EndIf}
            ${EndIf}
        ${EndIf}
        System::Free $1
    ${EndIf}
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Takes away the copies that earlier uninstalls left in the temporary folder to take their own
; file away (see CleanUp), once they have ended: each folder ~nsuTamrel*.tmp whose program is
; Tamrel's and no longer runs. A running program's file cannot be written; such a copy stays.
Function SweepCleanupCopies
    FindFirst $0 $1 "$TEMP\~nsuTamrel*.tmp"
    ${DoWhile} $1 != ""
        StrCpy $R0 "$TEMP\$1\Uninstall.exe"
        StrCpy $R2 1
        ${If} ${FileExists} $R0
            Call IsTamrelSetup
        ${EndIf}
        ${If} $R2 == 1
            ClearErrors
            FileOpen $2 $R0 a
            ${IfNot} ${Errors}
                FileClose $2
                Delete $R0
                Delete "$TEMP\$1\made.txt"
                RMDir "$TEMP\$1"
            ${EndIf}
        ${EndIf}
        FindNext $0 $1
    ${Loop}
    FindClose $0
FunctionEnd

; Whether a process runs tamrel.exe from $INSTDIR: $R2 is 1 or 0. Asked of the processes
; themselves, by the file each runs: a file that cannot be written may as well be held open by
; another program, which is status 10, not 3.
Function TamrelRuns
    Push $0
    Push $1
    Push $3
    Push $4
    Push $5
    Push $6
    Push $7
    Push $8
    Push $9
    StrCpy $R2 0
    ; Room for the ids of 16384 processes, more than any desktop runs.
    System::Alloc 65536
    Pop $3
    System::Call 'kernel32::K32EnumProcesses(p r3, i 65536, *i .r4) i .r5'
    ${If} $5 != 0
        IntOp $4 $4 / 4
        StrCpy $6 0
        ${DoWhile} $6 < $4
            IntOp $7 $6 * 4
            IntPtrOp $8 $3 + $7
            System::Call '*$8(i .r8)'
            ; PROCESS_QUERY_LIMITED_INFORMATION
            System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r8) p .r9'
            ${If} $9 P<> 0
                StrCpy $1 1024
                System::Call 'kernel32::QueryFullProcessImageNameW(p r9, i 0, w .r0, *i r1r1) i .r5'
                System::Call 'kernel32::CloseHandle(p r9)'
                ; LogicLib's == takes no account of case, as Windows's paths do not.
                ${If} $5 != 0
                ${AndIf} $0 == "$INSTDIR\tamrel.exe"
                    StrCpy $R2 1
                    ${Break}
                ${EndIf}
            ${EndIf}
            IntOp $6 $6 + 1
        ${Loop}
    ${EndIf}
    System::Free $3
    Pop $9
    Pop $8
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $1
    Pop $0
FunctionEnd

; Returns once tamrel.exe in $INSTDIR is not running: a running program cannot be written over or
; deleted. Asks its user to close it, again until it is closed; ends with status 3 when they
; cancel, and at once when silent, having changed nothing.
Function WaitForTamrel
    ${Do}
        Call TamrelRuns
        ${If} $R2 == 0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY retry
        !insertmacro EndWith 3 "$(Running)"
        retry:
    ${Loop}
FunctionEnd

; Returns once no file of Tamrel's in the folder $R4 is held open by another program in a way that
; keeps it from being written over or deleted (an editor or a virus scanner may hold one so), the
; uninstaller apart when $R6 is 1: it is the uninstaller's own file while it runs. Asks its user to
; close that program, again until they do; ends with status 10 when they cancel, and at once when
; silent, having changed nothing.
Function CheckHeld
    ; Write and delete access, every sharing, the file as it is: granted only when every other
    ; holder of the file shares both.
    ${If} ${FileExists} $R5
        System::Call 'kernel32::CreateFileW(w R5, i 0x40010000, i 7, p 0, i 3, i 0, p 0) p .r2'
        ${If} $2 == -1
            StrCpy $R2 1
        ${Else}
            System::Call 'kernel32::CloseHandle(p r2)'
        ${EndIf}
    ${EndIf}
FunctionEnd

Function WaitForFilesFree
    ${Do}
        StrCpy $R2 0
        StrCpy $R5 "$R4\tamrel.exe"
        Call CheckHeld
        ${If} $R2 == 0
            StrCpy $R5 "$R4\LICENSE.txt"
            Call CheckHeld
        ${EndIf}
        ${If} $R2 == 0
            StrCpy $R5 "$R4\NOTICES.txt"
            Call CheckHeld
        ${EndIf}
        ${If} $R2 == 0
        ${AndIf} $R6 != 1
            StrCpy $R5 "$R4\Uninstall.exe"
            Call CheckHeld
        ${EndIf}
        ${If} $R2 == 0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(FileHeld)" /SD IDCANCEL IDRETRY retry
        !insertmacro EndWith 10 "$(FileHeld)"
        retry:
    ${Loop}
FunctionEnd

; The parameters exactly as given, /D= and _?= with them: the command line after the program's
; own path, quoted or not. In $R0.
Function WholeParameters
    Push $1
    Push $2
    System::Call 'kernel32::GetCommandLineW() w .R0'
    StrCpy $2 " "
    StrCpy $1 $R0 1
    ${If} $1 == '"'
        StrCpy $2 '"'
        StrCpy $R0 $R0 "" 1
    ${EndIf}
    ${Do}
        StrCpy $1 $R0 1
        StrCpy $R0 $R0 "" 1
        ${If} $1 == ""
        ${OrIf} $1 == $2
            ${Break}
        ${EndIf}
    ${Loop}
    Pop $2
    Pop $1
FunctionEnd

; Asks Windows to start this program again with administrator rights and the parameters $R0,
; waits for that copy and ends with its status: it is the copy that speaks to its user and reports.
; A silent run cannot ask, and ends with status 4, as it does when the user declines.
Function RelaunchElevated
    ${If} ${Silent}
        !insertmacro Refuse 4 "$(NeedsAdmin)"
    ${EndIf}
!ifdef STANDARD_USER_FOR_TESTS
    ; The copy is the one with the rights.
    System::Call 'kernel32::SetEnvironmentVariableW(w "TAMREL_TEST_STANDARD_USER", p 0)'
!endif
    ; The copy takes the setup mutex itself.
    ${If} $SetupMutex != ""
        System::Call 'kernel32::ReleaseMutex(p $SetupMutex)'
        System::Call 'kernel32::CloseHandle(p $SetupMutex)'
        StrCpy $SetupMutex ""
    ${EndIf}
    ; SHELLEXECUTEINFOW as laid out for 64 bits, blanks for its padding: SEE_MASK_NOCLOSEPROCESS |
    ; SEE_MASK_NOASYNC, the verb "runas", SW_SHOWNORMAL; its process handle comes back last.
    System::Call '*(i 112, i 0x140, p $HWNDPARENT, w "runas", w "$EXEPATH", w R0, p 0, i 1, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0) p .r1'
    System::Call 'shell32::ShellExecuteExW(p r1) i .r2'
    System::Call '*$1(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r3)'
    System::Free $1
    ${If} $2 == 0
    ${OrIf} $3 == 0
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdmin)"
        !insertmacro EndWith 4 "$(NeedsAdmin)"
    ${EndIf}
    !insertmacro Log "started again with administrator rights, which does the work and writes to this log"
    HideWindow
    System::Call 'kernel32::WaitForSingleObject(p r3, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r3, *i .r4)'
    System::Call 'kernel32::CloseHandle(p r3)'
    !insertmacro EndWith $4 "the status of the copy with administrator rights"
FunctionEnd

; Whether this program runs with administrator rights: $R2 is 1 or 0.
Function IsAdmin
    StrCpy $R2 0
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $R2 1
    ${EndIf}
!ifdef STANDARD_USER_FOR_TESTS
    ReadEnvStr $0 TAMREL_TEST_STANDARD_USER
    ${If} $0 == 1
        StrCpy $R2 0
    ${EndIf}
!endif
FunctionEnd

; Deletes the key an earlier installer left, when nothing is in it: no key, no value, and no
; text in its default value.
Function DeleteOldVendorKey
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

!ifndef UNINSTALLER
; --- Installing ------------------------------------------------------------------------------

; Writes the usage where a script that asked for it reads it: the installer's output when it was
; given one (a file or a pipe), else the console it was started from, if any; in UTF-8.
Function WriteUsage
    Push $0
    Push $1
    StrCpy $R0 "$(Usage)$\r$\n"
    System::Call 'kernel32::GetStdHandle(i -11) p .r0'
    ${If} $0 P= 0
    ${OrIf} $0 P= -1
        System::Call 'kernel32::AttachConsole(i -1) i .r1'
        ${If} $1 != 0
            System::Call 'kernel32::CreateFileW(w "CONOUT$$", i 0x40000000, i 2, p 0, i 3, i 0, p 0) p .r0'
        ${EndIf}
    ${EndIf}
    ${If} $0 P<> 0
    ${AndIf} $0 P<> -1
        Call WriteUtf8
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd

; Ends with status 6, having said so, for the switch $R1 that the program does not take.
Function RefuseSwitch
    !insertmacro Refuse 6 "$(UnknownSwitch)$\r$\n$\r$\n$(Usage)"
FunctionEnd

; The installer's switches, each taken or refused before anything else is done: the scope asked
; for ($AllUsers, $ScopeGiven), /? answered with the usage. The stub of the installer has already
; cut /D= and what follows it off the parameters.
Function CheckSwitches
    StrCpy $AllUsers 0
    StrCpy $ScopeGiven 0
    StrCpy $AllowDowngrade 0
    ${GetParameters} $R0
    ${Do}
        Call NextWord
        StrCpy $4 $R1 5
        ${If} $R1 == ""
            ${Break}
        ${ElseIf} $R1 == "/S"
        ${OrIf} $R1 == "/NCRC"
            ; read by the installer's stub
        ${ElseIf} $4 == "/LOG="
            ; taken by TakeLog
        ${ElseIf} $R1 == "/?"
            ${If} ${Silent}
                Call WriteUsage
            ${Else}
                MessageBox MB_OK|MB_ICONINFORMATION "$(Usage)"
            ${EndIf}
            !insertmacro EndWith 12 "the usage shown"
        ${ElseIf} $R1 == "/AllowDowngrade"
            StrCpy $AllowDowngrade 1
        ${ElseIf} $R1 == "/AllUsers"
        ${OrIf} $R1 == "/CurrentUser"
            StrCpy $R2 0
            ${If} $R1 == "/AllUsers"
                StrCpy $R2 1
            ${EndIf}
            ${If} $ScopeGiven == 1
            ${AndIf} $AllUsers != $R2
                !insertmacro Refuse 6 "$(TwoScopes)"
            ${EndIf}
            StrCpy $AllUsers $R2
            StrCpy $ScopeGiven 1
        ${Else}
            ; A quoted /D=, which the stub leaves among the parameters, is a folder not taken.
            Push $R0
            StrCpy $R0 $R1
            StrCpy $R1 "/D="
            Call Contains
            StrCpy $R1 $R0
            Pop $R0
            ${If} $R2 == 1
                !insertmacro Refuse 6 "$(BadFolderOption)"
            ${EndIf}
            Call RefuseSwitch
        ${EndIf}
    ${Loop}
FunctionEnd

; /D= is taken by the installer's stub only when it comes last and unquoted, with all that follows
; it, and only as a whole path to a folder that is not a drive's root; else $INSTDIR stays empty.
; Anything else is said, not ignored. The stub's copy of the command line ends where /D= begins,
; and the folder it took has lost the slashes of what followed: the command line is read as given.
Function CheckFolderOption
    StrCpy $ChosenByCaller 0
    System::Call 'kernel32::GetCommandLineW() w .R0'
    Call AfterFolderOption
    ${If} $R2 == 0
        Return
    ${EndIf}
    ; Empty (the stub keeps the blank of " /D="), another switch after it, or not taken by the stub.
    StrCpy $R1 " /"
    Call Contains
    ${If} $R0 == ""
    ${OrIf} $R2 == 1
    ${OrIf} $INSTDIR == ""
        !insertmacro Refuse 6 "$(BadFolderOption)"
    ${EndIf}
    StrCpy $ChosenByCaller 1
    ; The folder as Windows names it, ".." and "." resolved and no slash at its end: so it is stored,
    ; and so it is compared with the folder of an installation found.
    System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r1'
    ${If} $1 <= 0
        StrCpy $0 $INSTDIR
    ${EndIf}
    Call NoEndingSlash
    StrCpy $INSTDIR $0
FunctionEnd

; What follows " /D=" in the text $R0, which it replaces; $R2 is 1, or 0 when $R0 holds none.
Function AfterFolderOption
    Push $3
    Push $4
    StrCpy $3 0
    StrCpy $R2 0
    ${Do}
        StrCpy $4 $R0 4 $3
        ${If} $4 == ""
            StrCpy $R0 ""
            ${Break}
        ${EndIf}
        ${If} $4 == " /D="
            IntOp $3 $3 + 4
            StrCpy $R0 $R0 "" $3
            StrCpy $R2 1
            ${Break}
        ${EndIf}
        IntOp $3 $3 + 1
    ${Loop}
    Pop $4
    Pop $3
FunctionEnd

; Waits while a copy of Tamrel's uninstaller runs, silently up to a minute, then ending with status
; 9; with its user, a moment, then asking them to let it finish. An uninstaller run otherwise than
; where it stands hands its work to a copy of itself in a folder ~nsu*.tmp of the temporary folder
; and returns, and the copy takes the setup mutex only once it has started: an install begun in
; between would be undone by it. A copy runs while its program cannot be opened for writing. $R8:
; the folders to look in.
Function WaitForUninstallerCopy
    StrCpy $5 0
    ${Do}
        StrCpy $6 0
        FindFirst $0 $1 "$TEMP\$R8"
        ${DoWhile} $1 != ""
            FindFirst $2 $3 "$TEMP\$1\*.exe"
            ${DoWhile} $3 != ""
                ClearErrors
                FileOpen $4 "$TEMP\$1\$3" a
                ${If} ${Errors}
                    StrCpy $R0 "$TEMP\$1\$3"
                    Call IsTamrelSetup
                    ${If} $R2 == 1
                        StrCpy $6 1
                    ${EndIf}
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
        StrCpy $7 600
        ${IfNot} ${Silent}
            StrCpy $7 20
        ${EndIf}
        ${If} $5 > $7
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(SetupRunning)" /SD IDCANCEL IDRETRY retry
            !insertmacro EndWith 1618 "$(SetupRunning)"
            retry:
            StrCpy $5 0
        ${EndIf}
        Sleep 100
    ${Loop}
FunctionEnd

Function .onInit
    Call TakeSilent
    Call TakeLog
    ${IfNot} ${RunningX64}
    ${OrIfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "$(TooOld)" /SD IDOK
        !insertmacro Log "status 2: $(TooOld)"
        Abort
    ${EndIf}
    SetRegView 64
    Call CheckSwitches
    Call CheckFolderOption
    StrCpy $R8 "~nsu*.tmp"
    Call WaitForUninstallerCopy
    Call TakeSetupMutex
    ; The copy that a quiet uninstall leaves to take its file away needs no mutex, and may start
    ; just before the uninstall lets the mutex go.
    StrCpy $R8 "~nsuTamrel*.tmp"
    Call WaitForUninstallerCopy
    Call SweepCleanupCopies
    StrCpy $Replacing ""

    ; For whom: as asked, else as the installation found, else the current user.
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
            !insertmacro Refuse 7 "$(FolderTaken)"
        ${EndIf}
        ; An older installer does not replace a newer installation unless asked to.
        ${If} $AllUsers == 1
            ReadRegStr $R7 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
        ${Else}
            ReadRegStr $R7 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
        ${EndIf}
        ${If} $R7 != ""
        ${AndIf} $AllowDowngrade == 0
            ${VersionCompare} $R7 "${VERSION}" $R6
            ${If} $R6 == 1
                !insertmacro Refuse 13 "$(Newer)"
            ${EndIf}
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
        !insertmacro EndWith 5 "Tamrel is installed for the other kind of user, in $Replacing, and was not to be replaced"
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

; Without administrator rights, asks Windows to start the installer again with them, with the
; scope chosen on the page (a silent installation cannot ask, and ends with status 4).
Function RequireAdmin
    Call IsAdmin
    ${If} $R2 == 1
        Return
    ${EndIf}
    Call WholeParameters
    ${If} $AllUsers == 1
    ${AndIf} $ScopeGiven == 0
        StrCpy $R0 "/AllUsers $R0"
    ${EndIf}
    Call RelaunchElevated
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
            !insertmacro Refuse 8 "$(NotReplaced)"
        ${EndIf}
        Delete "$R7\Uninstall.exe"
        RMDir "$R7"
    ${EndIf}
FunctionEnd

; The steps of putting the new files in place. $WriteFailed becomes 1 at the first that fails,
; and the steps after it are not taken.
; Each file: its name and the suffix of its two flags ($Aside..., $Placed...).
!macro MoveAside name id
    ${If} $WriteFailed == 0
    ${AndIf} ${FileExists} "$INSTDIR\${name}"
        Delete "$INSTDIR\${name}.old"
        ClearErrors
        Rename "$INSTDIR\${name}" "$INSTDIR\${name}.old"
        ${If} ${Errors}
            StrCpy $WriteFailed 1
        ${Else}
            StrCpy $Aside${id} 1
        ${EndIf}
    ${EndIf}
!macroend
!macro PutNew name id
    ${If} $WriteFailed == 0
        ClearErrors
        Rename "$INSTDIR\${name}.new" "$INSTDIR\${name}"
        ${If} ${Errors}
            StrCpy $WriteFailed 1
        ${Else}
            StrCpy $Placed${id} 1
        ${EndIf}
    ${EndIf}
!macroend
; Takes a new file in place away, and gives the old one moved aside its name again.
!macro PutBack name id
    ${If} $Placed${id} == 1
        Delete "$INSTDIR\${name}"
        StrCpy $Placed${id} 0
    ${EndIf}
    ${If} $Aside${id} == 1
        Rename "$INSTDIR\${name}.old" "$INSTDIR\${name}"
        StrCpy $Aside${id} 0
    ${EndIf}
!macroend
!macro DropAside name id
    ${If} $Aside${id} == 1
        Delete /REBOOTOK "$INSTDIR\${name}.old"
    ${EndIf}
!macroend
!macro EachFile step
    !insertmacro ${step} tamrel.exe Exe
    !insertmacro ${step} LICENSE.txt License
    !insertmacro ${step} NOTICES.txt Notices
    !insertmacro ${step} Uninstall.exe Uninstaller
!macroend
!macro ClearFlags name id
    StrCpy $Aside${id} 0
    StrCpy $Placed${id} 0
!macroend

; Leaves nothing of the new files and puts the old ones back, says so, and sets status 11.
Function PutOldBack
    !insertmacro EachFile PutBack
    Call DropStaged
    SetOutPath $TEMP
    ; A folder made for this installation goes again; one that holds anything else stays.
    RMDir "$INSTDIR"
    ${If} $LeftBehind == ""
        MessageBox MB_OK|MB_ICONSTOP "$(NotWritten)" /SD IDOK
        !insertmacro Log "status 11: $(NotWritten)"
    ${Else}
        MessageBox MB_OK|MB_ICONSTOP "$(NotWritten)$\r$\n$\r$\n$(StagedLeft)" /SD IDOK
        !insertmacro Log "status 11: $(NotWritten) $(StagedLeft)"
    ${EndIf}
    SetErrorLevel 11
FunctionEnd

; Deletes the new files not (or no longer) in place.
Function DropStaged
    Delete "$INSTDIR\tamrel.exe.new"
    Delete "$INSTDIR\LICENSE.txt.new"
    Delete "$INSTDIR\NOTICES.txt.new"
    Delete "$INSTDIR\Uninstall.exe.new"
    ; A new file held open by another program, a virus scanner reading it as soon as it was
    ; written, stays: it is named, and the next upgrade or the uninstall takes it away.
    StrCpy $LeftBehind ""
    ${If} ${FileExists} "$INSTDIR\tamrel.exe.new"
        StrCpy $LeftBehind "$LeftBehind tamrel.exe.new"
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\LICENSE.txt.new"
        StrCpy $LeftBehind "$LeftBehind LICENSE.txt.new"
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\NOTICES.txt.new"
        StrCpy $LeftBehind "$LeftBehind NOTICES.txt.new"
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe.new"
        StrCpy $LeftBehind "$LeftBehind Uninstall.exe.new"
    ${EndIf}
FunctionEnd

; The highest folder on the way to $INSTDIR that is not there yet, into $MadeFolder: the folders
; from it down are made by this installation. Nothing when $INSTDIR is there.
Function FindFolderToMake
    StrCpy $MadeFolder ""
    StrCpy $0 $INSTDIR
    ${Do}
        ${If} ${FileExists} "$0\*.*"
            ${Break}
        ${EndIf}
        StrCpy $MadeFolder $0
        ${GetParent} $0 $1
        ${If} $1 == ""
        ${OrIf} $1 == $0
            ${Break}
        ${EndIf}
        StrCpy $0 $1
    ${Loop}
FunctionEnd

Section "Tamrel"
    ${If} $Upgrading == 1
        !insertmacro Log "upgrading the installation in $INSTDIR"
    ${ElseIf} $AllUsers == 1
        !insertmacro Log "installing for all users into $INSTDIR"
    ${Else}
        !insertmacro Log "installing for the current user into $INSTDIR"
    ${EndIf}
    ; Nothing changes while Tamrel runs from where it is to be written or taken away, or another
    ; program holds a file there: such a file cannot be replaced, and the old installation would
    ; be half gone.
    Call WaitForTamrel
    StrCpy $R4 $INSTDIR
    StrCpy $R6 0
    Call WaitForFilesFree
    ${If} $Replacing != ""
        Push $INSTDIR
        StrCpy $INSTDIR $Replacing
        Call WaitForTamrel
        Pop $INSTDIR
        StrCpy $R4 $Replacing
        Call WaitForFilesFree
        Push $Replacing
        Call RemoveInstallation
        !insertmacro Log "the installation in $Replacing is taken away"
    ${EndIf}
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}

    ; Nothing half done: the new files are written beside the old ones under other names, the old
    ; ones are moved aside, and the new ones take their names. Should any step fail, the old
    ; installation is put back as it was, and the status says so. (Tamrel has always installed
    ; these four files; a version that drops one takes the old one away here, once its own are
    ; in place.)
    Call FindFolderToMake
    SetOutPath "$INSTDIR"
    StrCpy $WriteFailed 0
    !insertmacro EachFile ClearFlags
    Call DropStaged
    ClearErrors
    File "/oname=tamrel.exe.new" "${FILES}\tamrel.exe"
    File "/oname=LICENSE.txt.new" "${FILES}\LICENSE.txt"
    File "/oname=NOTICES.txt.new" "${FILES}\NOTICES.txt"
    File "/oname=Uninstall.exe.new" "${UNINSTALLER_FILE}"
    ${If} ${Errors}
        StrCpy $WriteFailed 1
    ${EndIf}
    !insertmacro EachFile MoveAside
    !insertmacro EachFile PutNew
    ${If} $WriteFailed == 1
        Call PutOldBack
        Quit
    ${EndIf}
    !insertmacro EachFile DropAside
    !insertmacro Log "the new files are in place"
    ; What the installation being upgraded had registered goes with it, but the folder it made.
    ${If} $MadeFolder == ""
        ReadRegStr $MadeFolder SHCTX "${UNINSTALL_KEY}" "MadeFolder"
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    Push HKLM
    Call DeleteOldVendorKey
    Push HKCU
    Call DeleteOldVendorKey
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
    ; The uninstall takes away the folders above the installation's that it made, when empty.
    ${If} $MadeFolder != ""
        WriteRegStr SHCTX "${UNINSTALL_KEY}" "MadeFolder" "$MadeFolder"
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; An installation stopped by its user at a file that could not be written ends as one whose file
; was skipped does.
Function .onInstFailed
    Call PutOldBack
FunctionEnd

!else
; --- Uninstalling ----------------------------------------------------------------------------

Function .onInit
    Call TakeSilent
    Call TakeLog
    SetRegView 64
    Call TakeFolder
    ; /Upgrade: run by an installer that replaces this installation, which holds the setup mutex
    ; itself.
    StrCpy $UpgradeRun 0
    StrCpy $R7 ""
    ${Do}
        Call NextWord
        StrCpy $2 $R1 9
        StrCpy $3 $R1 5
        ${If} $R1 == ""
            ${Break}
        ${ElseIf} $3 == "/LOG="
            ; taken by TakeLog
        ${ElseIf} $R1 == "/Upgrade"
            StrCpy $UpgradeRun 1
        ${ElseIf} $2 == "/Cleanup="
            StrCpy $R7 $R1 "" 9
        ${ElseIf} $R1 != "/S"
        ${AndIf} $R1 != "/NCRC"
            !insertmacro Refuse 6 "$(UnknownSwitch)$\r$\n$\r$\n$(UnUsage)"
        ${EndIf}
    ${Loop}
    ${If} $R7 != ""
        Call CleanUp
    ${EndIf}
    ; An installation for all users is taken away with administrator rights.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        Call IsAdmin
        ${If} $R2 == 0
            Call WholeParameters
            Call RelaunchElevated
        ${EndIf}
    ${EndIf}
    ${If} $UpgradeRun == 0
        Call TakeSetupMutex
        Call SweepCleanupCopies
    ${EndIf}
    ; Nothing is taken away while Tamrel runs from here, or while another program holds a file
    ; of it open; the uninstaller's own file is taken away last, in its own way.
    Call WaitForTamrel
    StrCpy $R4 $INSTDIR
    StrCpy $R6 1
    Call WaitForFilesFree
    ; Installed for all users when the machine's entry names this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

; The folder to take away into $INSTDIR, and the parameters without it into $R0: the folder of
; _?=, last on the line and whole, blanks and all (as earlier uninstall entries and the installer
; give it), else the uninstaller's own folder; each as Windows names it in full. /D= is for the
; installer: the stub would take it as the folder without a word, and it is refused.
Function TakeFolder
    System::Call 'kernel32::GetCommandLineW() w .R0'
    StrCpy $R1 " /D="
    Call Contains
    ${If} $R2 == 1
        StrCpy $R1 "/D="
        !insertmacro Refuse 6 "$(UnknownSwitch)$\r$\n$\r$\n$(UnUsage)"
    ${EndIf}
    StrCpy $0 $EXEDIR
    Call WholeFolder
    StrCpy $OwnFolder $0
    StrCpy $INSTDIR $0
    ${GetParameters} $R0
    StrCpy $R0 " $R0"
    StrLen $3 $R0
    ${Do}
        IntOp $3 $3 - 1
        ${If} $3 < 0
            ${Break}
        ${EndIf}
        StrCpy $4 $R0 4 $3
        ${If} $4 == " _?="
            IntOp $5 $3 + 4
            StrCpy $0 $R0 "" $5
            Call WholeFolder
            StrCpy $INSTDIR $0
            StrCpy $R0 $R0 $3
            ${Break}
        ${EndIf}
    ${Loop}
FunctionEnd

; The folder $0 as Windows names it in full: no short names, no slash at its end.
Function WholeFolder
    Push $1
    Push $2
    System::Call 'kernel32::GetLongPathNameW(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
    ${If} $2 > 0
    ${AndIf} $2 < ${NSIS_MAX_STRLEN}
        StrCpy $0 $1
    ${EndIf}
    Pop $2
    Pop $1
    Call NoEndingSlash
FunctionEnd

; What the uninstaller shows before it begins: what it takes away, and from where.
Function ConfirmPage
    !insertmacro MUI_HEADER_TEXT "$(UnConfirmTitle)" "$(UnConfirmSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 24u "$(UnConfirmText)"
    Pop $0
    ${NSD_CreateLabel} 0 42u 25% 12u "$(UnFrom)"
    Pop $0
    ${NSD_CreateText} 25% 40u 75% 12u "$INSTDIR"
    Pop $0
    SendMessage $0 ${EM_SETREADONLY} 1 0
    nsDialogs::Show
FunctionEnd

; Each file an upgrade that did not finish may leave, the new files and the old ones set aside,
; handed to the macro op: LeftAt sets $R2 to 1 when the file is there, DeleteLeftover deletes it.
!macro LeftAt path
    ${If} ${FileExists} "${path}"
        StrCpy $R2 1
    ${EndIf}
!macroend
!macro DeleteLeftover path
    Delete "${path}"
!macroend
!macro EachLeftover op
    !insertmacro ${op} "$INSTDIR\tamrel.exe.new"
    !insertmacro ${op} "$INSTDIR\tamrel.exe.old"
    !insertmacro ${op} "$INSTDIR\LICENSE.txt.new"
    !insertmacro ${op} "$INSTDIR\LICENSE.txt.old"
    !insertmacro ${op} "$INSTDIR\NOTICES.txt.new"
    !insertmacro ${op} "$INSTDIR\NOTICES.txt.old"
    !insertmacro ${op} "$INSTDIR\Uninstall.exe.new"
    !insertmacro ${op} "$INSTDIR\Uninstall.exe.old"
!macroend

Section "-Remove"
    !insertmacro Log "taking Tamrel away from $INSTDIR"
    Delete "$INSTDIR\tamrel.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\NOTICES.txt"
    ; What an upgrade that did not finish may have left: its new files, the old ones set aside.
    !insertmacro EachLeftover DeleteLeftover
    ReadRegStr $R3 SHCTX "${UNINSTALL_KEY}" "MadeFolder"
    ; $R9: 1 when the uninstaller's own file is left behind.
    StrCpy $R9 0
    ${If} $OwnFolder != $INSTDIR
        Delete "$INSTDIR\Uninstall.exe"
        ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
            StrCpy $R9 1
        ${EndIf}
    ${ElseIf} $UpgradeRun == 0
        ; Run where it stands, as it is unless given another folder. A running program's file can
        ; be neither deleted nor, on every system, moved: a copy of it in the temporary folder
        ; takes it and the folder away once this program has ended. Its folder's name is one an
        ; installer waits for, and the next setup takes it away.
        System::Call 'kernel32::GetCurrentProcessId() i .r1'
        StrCpy $0 "$TEMP\~nsuTamrel$1.tmp"
        CreateDirectory $0
        ClearErrors
        CopyFiles /SILENT "$EXEPATH" "$0\Uninstall.exe"
        ; The folders the installation made above its own go with it, once it is gone.
        ${If} $R3 != ""
            FileOpen $2 "$0\made.txt" w
            FileWriteUTF16LE $2 $R3
            FileClose $2
        ${EndIf}
        Exec '"$0\Uninstall.exe" /Cleanup=$1 _?=$INSTDIR'
        ${If} ${Errors}
            StrCpy $R9 1
        ${EndIf}
    ${EndIf}
    ; (Run by an installer, where it stands, the installer takes the file away itself.)
    SetOutPath $TEMP
    RMDir "$INSTDIR"
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        Call RemoveMadeFolders
    ${EndIf}
    Delete "$SMPROGRAMS\Tamrel.lnk"
    Push HKLM
    Call DeleteOldVendorKey
    Push HKCU
    Call DeleteOldVendorKey
    ; The entry goes only with the files: while any is left, the installation stays listed, and
    ; the status says so.
    Call AnyLeft
    ${If} $R2 == 1
    ${OrIf} $R9 == 1
        MessageBox MB_OK|MB_ICONSTOP "$(NotRemoved)" /SD IDOK
        !insertmacro Log "status 11: $(NotRemoved)"
        SetErrorLevel 11
    ${Else}
        DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd

; Takes away the folders above $INSTDIR that the installation made, up to $R3, the highest of
; them, each only when it is empty.
Function RemoveMadeFolders
    ${If} $R3 == ""
        Return
    ${EndIf}
    StrLen $2 $R3
    StrCpy $0 $INSTDIR
    ${Do}
        ${GetParent} $0 $1
        StrCpy $3 $1 $2
        StrLen $4 $1
        ${If} $1 == ""
        ${OrIf} $1 == $0
        ${OrIf} $4 < $2
        ${OrIf} $3 != $R3
            ${Break}
        ${EndIf}
        RMDir $1
        StrCpy $0 $1
    ${Loop}
FunctionEnd

; Whether any file of Tamrel's but the uninstaller is left in $INSTDIR: $R2 is 1 or 0.
Function AnyLeft
    StrCpy $R2 0
    ${If} ${FileExists} "$INSTDIR\tamrel.exe"
    ${OrIf} ${FileExists} "$INSTDIR\LICENSE.txt"
    ${OrIf} ${FileExists} "$INSTDIR\NOTICES.txt"
        StrCpy $R2 1
    ${EndIf}
    !insertmacro EachLeftover LeftAt
FunctionEnd

; The work of the copy that an uninstaller run where it stands leaves behind (/Cleanup=its process
; id): once that process has ended, its file and the folder go, when nothing else of Tamrel is left
; there. This copy's own file and folder go with the next setup of Tamrel, or at the next restart
; where the system lets them, whichever comes first.
Function CleanUp
    ; SYNCHRONIZE
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i R7) p .r0'
    ${If} $0 != 0
        System::Call 'kernel32::WaitForSingleObject(p r0, i 60000)'
        System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    Call AnyLeft
    StrCpy $R3 ""
    ${If} ${FileExists} "$EXEDIR\made.txt"
        FileOpen $1 "$EXEDIR\made.txt" r
        FileReadUTF16LE $1 $R3
        FileClose $1
        Delete "$EXEDIR\made.txt"
    ${EndIf}
    ${If} $R2 == 0
        ; The uninstaller that asked Windows for administrator rights and waited for this one's
        ; first process runs the same file a moment longer.
        StrCpy $2 0
        ${Do}
            Delete "$INSTDIR\Uninstall.exe"
            IntOp $2 $2 + 1
            ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
            ${OrIf} $2 > 100
                ${Break}
            ${EndIf}
            Sleep 100
        ${Loop}
        SetOutPath $TEMP
        RMDir "$INSTDIR"
        ${IfNot} ${FileExists} "$INSTDIR\*.*"
            Call RemoveMadeFolders
        ${EndIf}
    ${EndIf}
    SetOutPath $TEMP
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
    SetErrorLevel 0
    Quit
FunctionEnd
!endif
