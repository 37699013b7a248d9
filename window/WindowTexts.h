#pragma once

// Every text the window and its dialogs show or give to screen readers, in one place. The result
// line's own texts belong to the list model (Intersection.h), and the conversion error's message
// too (IntText.h). An ampersand marks an access letter.

// The window and its controls.
inline constexpr char16_t FormCaption[] = u"Tamrel";
inline constexpr char16_t ExitCaption[] = u"Выход";
inline constexpr char16_t IntersectionCaption[] = u"Пересечение";
inline constexpr char16_t EnterL1Caption[] = u"Введите элементы L1";
inline constexpr char16_t EnterL2Caption[] = u"Введите элементы L2";
inline constexpr char16_t FinishCaption[] = u"Окончить список";
inline constexpr char16_t ClearCaption[] = u"Очистить список";

// What a screen reader is told the lines hold.
inline constexpr char16_t L1LineDescription[] = u"Элементы L1";
inline constexpr char16_t L2LineDescription[] = u"Элементы L2";
inline constexpr char16_t ResultLineDescription[] = u"Пересечение L1 и L2";

// The edit boxes' menu item that enters the clipboard's numbers as a list; its access letter is
// one that Qt's own items of the menu leave free.
inline constexpr char16_t PasteAsListText[] = u"Вставить как сп&исок";
// The lines' menu: the text as shown, and the list's values one per line.
inline constexpr char16_t CopyItemText[] = u"&Копировать";
inline constexpr char16_t CopyAsListItemText[] = u"Копировать как &список";

// The progress window of long work, one title for each kind of work.
inline constexpr char16_t PasteProgressText[] = u"Ввод элементов…";
inline constexpr char16_t IntersectionProgressText[] = u"Пересечение списков…";
inline constexpr char16_t CopyProgressText[] = u"Копирование списка…";
inline constexpr char16_t BoxPasteProgressText[] = u"Вставка текста…";
inline constexpr char16_t CancelText[] = u"Отмена";

// Said to screen readers once a paste has entered its numbers; %1 is how many.
inline constexpr char16_t PastedCountText[] = u"Вставлено элементов: %1";
// Said to screen readers when a command waits in vain: while long work runs (%1 what it does, as
// its progress window says it), and while the error box is up.
inline constexpr char16_t WaitForWorkText[] = u"Подождите: %1";
inline constexpr char16_t CloseBoxFirstText[] = u"Сначала закройте сообщение об ошибке";

// The error box: where a piece of a paste stood ("Element 3 of 5"), a failure that carries no
// message of its own, and memory that ran out.
inline constexpr char16_t PiecePositionText[] = u"Элемент %1 из %2";
inline constexpr char16_t UnknownErrorText[] = u"Неизвестная ошибка";
// The clipboard's text could not be had: the program that holds it did not hand it over.
inline constexpr char16_t ClipboardSilentText[] =
    u"Программа, из которой скопирован текст, не передала его: ничего не вставлено";
// The clipboard's text came, but not whole or not as said: it came in parts of which some were
// lost, replaced or cut short; the clipboard changed meanwhile; it is longer than memory allows
// (%1 megabytes); the holder handed over something else in its place.
inline constexpr char16_t ClipboardIncompleteText[] =
    u"Текст из буфера обмена пришёл не целиком: ничего не вставлено";
inline constexpr char16_t ClipboardChangedText[] =
    u"Буфер обмена изменился, пока из него читался текст: ничего не вставлено";
inline constexpr char16_t ClipboardTooLongText[] =
    u"Текст в буфере обмена длиннее, чем позволяет память (%1 МБ): ничего не вставлено";
inline constexpr char16_t ClipboardNotTextText[] =
    u"Программа, из которой скопирован текст, передала вместо него данные другого вида: "
    u"ничего не вставлено";
// The clipboard's text is not in the encoding its holder named (%1), it breaks off in the middle
// of a character, or it is in an encoding Tamrel does not read; %2 is the byte's place, %3 how
// many bytes the text has.
inline constexpr char16_t ClipboardWrongEncodingText[] =
    u"Текст из буфера обмена не в кодировке %1, которую назвала передавшая его программа "
    u"(байт %2 из %3): ничего не вставлено";
inline constexpr char16_t ClipboardCutText[] =
    u"Текст из буфера обмена обрывается посреди символа (байт %1 из %2): ничего не вставлено";
inline constexpr char16_t ClipboardUnsupportedText[] =
    u"Текст из буфера обмена в кодировке, которую Tamrel не читает (байт %1 из %2): "
    u"ничего не вставлено";
// A paste into an entry box would make its text longer than the box holds: %1 is how many
// characters came, %2 how many more the box can take.
inline constexpr char16_t BoxTooShortText[] =
    u"Текст из буфера обмена не помещается в поле ввода: в нём знаков %1, а поле примет ещё %2; "
    u"ничего не вставлено";
// A key typed into an entry box that holds all it can: %1 is how many characters that is.
inline constexpr char16_t BoxFullText[] =
    u"Поле ввода вмещает не больше %1 знаков: набранный знак не вписан";
// A paste found nothing to enter: the clipboard holds no text, or its text holds no number.
inline constexpr char16_t NoTextToPasteText[] = u"В буфере обмена нет текста: ничего не вставлено";
inline constexpr char16_t NoNumbersToPasteText[] =
    u"В тексте из буфера обмена нет чисел: ничего не вставлено";
inline constexpr char16_t OutOfMemoryText[] =
    u"Недостаточно памяти: действие отменено, ничего не изменилось";

// Said on the error stream when there is no display to open the window on; %1 is Qt's reason.
inline constexpr char16_t NoDisplayText[] = u"tamrel: no display: %1\n";
// The title of the message boxes that answer the command line on Windows, before the window's
// application exists.
inline constexpr char16_t CommandLineTitle[] = u"tamrel";

// The command line: the help --help prints, the version line --version prints (%1 the version),
// and the complaint about an argument the program does not take (%1 that argument).
inline constexpr char16_t HelpText[] =
    u"Использование: tamrel [--help | --version]\n"
    u"\n"
    u"Открывает окно, в котором вводятся два списка целых чисел, L1 и L2, и показывается\n"
    u"их пересечение.\n"
    u"\n"
    u"Параметры:\n"
    u"  -h, --help     показать эту справку\n"
    u"  -v, --version  показать версию программы\n";
inline constexpr char16_t VersionText[] = u"tamrel %1\n";
inline constexpr char16_t UnknownArgumentText[] =
    u"tamrel: неизвестный параметр «%1»\nСправка: tamrel --help\n";
