; The installer's own texts in Russian (русский): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_RUSSIAN} "Папка проигрывателя"
LangString folder_subtitle ${LANG_RUSSIAN} "Где установлен quelmodrin?"
LangString folder_text ${LANG_RUSSIAN} "Выберите папку, в которой находится программа проигрывателя, quelmodrin.exe. Компонент помещается в её вложенную папку components, из которой проигрыватель его загружает; окно параметров — рядом с проигрывателем."
LangString folder_box ${LANG_RUSSIAN} "Папка проигрывателя"
LangString choose_player_folder ${LANG_RUSSIAN} "Выберите папку, в которой находится программа проигрывателя, quelmodrin.exe."
LangString no_program_chosen ${LANG_RUSSIAN} "В этой папке нет ни одной программы (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nВыберите папку, в которой находится программа проигрывателя, quelmodrin.exe. Проигрыватель загружает компоненты только из папки components рядом с собой, поэтому отсюда компонент никогда не был бы загружен."
LangString other_program ${LANG_RUSSIAN} "В этой папке нет quelmodrin.exe, но есть другая программа:$\r$\n$INSTDIR\$player$\r$\n$\r$\nВсё равно установить компонент для $player? Его загружает только проигрыватель quelmodrin."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_RUSSIAN} "$INSTDIR — корневой каталог диска."
LangString windows_folder ${LANG_RUSSIAN} "$INSTDIR — папка Windows или папка внутри неё."
LangString program_files ${LANG_RUSSIAN} "$INSTDIR — сама папка Program Files, а не папка программы внутри неё."
LangString invalid_d ${LANG_RUSSIAN} "Папка, заданная параметром /D=, недопустима: нужен полный путь (не корневой каталог диска и не в кавычках) на существующем диске."
LangString no_program ${LANG_RUSSIAN} "В этой папке нет ни одной программы (.exe): $INSTDIR"
LangString no_player ${LANG_RUSSIAN} "В этой папке нет quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_RUSSIAN} "Ничего не установлено."
LangString no_player_stop ${LANG_RUSSIAN} "В $INSTDIR нет проигрывателя: ничего не установлено."

; Administrator rights.
LangString folder_for_one_user ${LANG_RUSSIAN} "Папку $INSTDIR можно изменять без прав администратора; в такую папку выполняется установка для одного пользователя, без этих прав."
LangString rights_not_granted ${LANG_RUSSIAN} "Права администратора не предоставлены."
LangString rights_needed ${LANG_RUSSIAN} "Папку $INSTDIR можно изменить только с правами администратора, а они не были предоставлены. Ничего не изменено."
LangString un_rights_not_granted ${LANG_RUSSIAN} "Права администратора не предоставлены: ничего не удалено."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_RUSSIAN} "$R0 используется.$\r$\n$\r$\nЗакройте проигрыватель и окно параметров, затем нажмите «Повтор». Пока ничего не изменено."
LangString in_use_stop ${LANG_RUSSIAN} "$R0 используется: ничего не изменено."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_RUSSIAN} "$R9 — это соединение (junction), символическая ссылка или точка подключения, либо эта папка изменилась после проверки. Выберите папку по её собственному пути, без ссылок."
LangString nothing_removed ${LANG_RUSSIAN} "Ничего не удалено."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_RUSSIAN} "Прежняя установка в $R6 оставлена как есть: к этой папке ведёт ссылка, либо её могут изменять пользователи без прав администратора. Удалена только её запись об удалении программы."
LangString unsafe_temporary_folder ${LANG_RUSSIAN} "Эта программа запущена от имени учётной записи службы, но её временную папку $TEMP могут изменять не только администраторы и система. Запустите её, задав для TEMP значение $WINDIR\Temp. Ничего не изменено."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_RUSSIAN} "Всё готово к установке"
LangString summary_subtitle ${LANG_RUSSIAN} "Что будет установлено для проигрывателя $player"
LangString settings_kept ${LANG_RUSSIAN} "krelvashimon.ini: ваши параметры, сохранённые без изменений"
LangString settings_renewed ${LANG_RUSSIAN} "krelvashimon.ini: ваши параметры, сохранённые байт в байт в новом файле, так как пользователи без прав администратора могли изменять прежний"
LangString settings_sample ${LANG_RUSSIAN} "krelvashimon.ini: примеры параметров, каждый с пояснением"
LangString shortcut_every_user ${LANG_RUSSIAN} "В меню «Пуск» всех пользователей: krelvashimon settings"
LangString shortcut_this_user ${LANG_RUSSIAN} "В вашем меню «Пуск»: krelvashimon settings (только для вас: вы можете изменять эту папку)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_RUSSIAN} "В папке $INSTDIR\components:$\r$\n      krelvashimon.dll, компонент$\r$\n$\r$\nВ папке $INSTDIR:$\r$\n      krelvashimon-settings.exe, окно параметров$\r$\n      languages\*.dll, языки окна параметров$\r$\n      krelvashimon-host.exe, который проверяет и задаёт параметры$\r$\n      krelvashimon-README.txt и krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nЗакройте проигрыватель, прежде чем продолжить."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_RUSSIAN} "Пользователи без прав администратора могли изменять krelvashimon.ini: он записан заново как новый файл с теми же параметрами."
LangString settings_not_renewed ${LANG_RUSSIAN} "Пользователи без прав администратора могли изменять krelvashimon.ini, и записать его заново как новый файл не удалось."
LangString settings_not_plain ${LANG_RUSSIAN} "krelvashimon.ini был ссылкой или вторым именем другого файла, которые могли изменять пользователи без прав администратора: он удалён, и его место занимают примеры параметров."

; The finish page.
LangString open_settings ${LANG_RUSSIAN} "Открыть окно параметров сейчас"

; The uninstaller's components.
LangString un_settings_section ${LANG_RUSSIAN} "Удалить мои параметры"
LangString un_main_description ${LANG_RUSSIAN} "Компонент, окно параметров и его языки, хост-программа, примечания и ярлык в меню «Пуск»."
LangString un_settings_description ${LANG_RUSSIAN} "Удаляет также krelvashimon.ini. Если флажок не установлен, ваши параметры сохранятся для последующей установки."
