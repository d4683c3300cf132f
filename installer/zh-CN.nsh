; The installer's own texts in Chinese, Simplified (简体中文): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_SIMPCHINESE} "播放器的文件夹"
LangString folder_subtitle ${LANG_SIMPCHINESE} "quelmodrin 安装在哪里？"
LangString folder_text ${LANG_SIMPCHINESE} "请选择包含播放器程序 quelmodrin.exe 的文件夹。组件将放入其中的 components 文件夹，播放器从那里加载它；设置窗口将放在播放器旁边。"
LangString folder_box ${LANG_SIMPCHINESE} "播放器的文件夹"
LangString choose_player_folder ${LANG_SIMPCHINESE} "请选择包含播放器程序 quelmodrin.exe 的文件夹。"
LangString no_program_chosen ${LANG_SIMPCHINESE} "此文件夹中没有任何程序 (.exe)：$\r$\n$INSTDIR$\r$\n$\r$\n请选择包含播放器程序 quelmodrin.exe 的文件夹。播放器只从其旁边的 components 文件夹加载组件，因此组件永远不会从这里加载。"
LangString other_program ${LANG_SIMPCHINESE} "此文件夹中没有 quelmodrin.exe，但有另一个程序：$\r$\n$INSTDIR\$player$\r$\n$\r$\n仍要为 $player 安装组件吗？只有 quelmodrin 播放器会加载它。"

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_SIMPCHINESE} "$INSTDIR 是驱动器的根目录。"
LangString windows_folder ${LANG_SIMPCHINESE} "$INSTDIR 是 Windows 文件夹或其中的文件夹。"
LangString program_files ${LANG_SIMPCHINESE} "$INSTDIR 是 Program Files 文件夹本身，而不是其中某个程序的文件夹。"
LangString invalid_d ${LANG_SIMPCHINESE} "用 /D= 指定的文件夹无效：它必须是现有驱动器上的完整路径（不能是驱动器的根目录，也不能带引号）。"
LangString no_program ${LANG_SIMPCHINESE} "此文件夹中没有任何程序 (.exe)：$INSTDIR"
LangString no_player ${LANG_SIMPCHINESE} "此文件夹中没有 quelmodrin.exe：$INSTDIR"
LangString nothing_installed ${LANG_SIMPCHINESE} "未安装任何内容。"
LangString no_player_stop ${LANG_SIMPCHINESE} "$INSTDIR 中没有播放器：未安装任何内容。"

; Administrator rights.
LangString folder_for_one_user ${LANG_SIMPCHINESE} "无需管理员权限即可更改 $INSTDIR；这样的文件夹将获得仅供一个用户使用的安装，且安装时不使用管理员权限。"
LangString rights_not_granted ${LANG_SIMPCHINESE} "未授予管理员权限。"
LangString rights_needed ${LANG_SIMPCHINESE} "只有使用管理员权限才能更改 $INSTDIR，但未授予管理员权限。未进行任何更改。"
LangString un_rights_not_granted ${LANG_SIMPCHINESE} "未授予管理员权限：未删除任何内容。"

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_SIMPCHINESE} "$R0 正在使用中。$\r$\n$\r$\n请关闭播放器和设置窗口，然后选择“重试”。尚未进行任何更改。"
LangString in_use_stop ${LANG_SIMPCHINESE} "$R0 正在使用中：未进行任何更改。"

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_SIMPCHINESE} "$R9 是一个联接、符号链接或装入点，或者在检查之后被更改过。请使用文件夹自身的路径（不经过链接）来选择它。"
LangString nothing_removed ${LANG_SIMPCHINESE} "未删除任何内容。"
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_SIMPCHINESE} "$R6 中的旧安装保持原样：该文件夹是经由链接到达的，或者没有管理员权限的用户可以更改它。只删除了它的卸载条目。"
LangString unsafe_temporary_folder ${LANG_SIMPCHINESE} "此程序以服务帐户运行，但其临时文件夹 $TEMP 并非只有管理员和系统才能更改的文件夹。请将 TEMP 设置为 $WINDIR\Temp 后再运行。未进行任何更改。"

; The summary page; $player is the player's program.
LangString summary_title ${LANG_SIMPCHINESE} "准备安装"
LangString summary_subtitle ${LANG_SIMPCHINESE} "将为播放器 $player 安装的内容"
LangString settings_kept ${LANG_SIMPCHINESE} "krelvashimon.ini：你的设置，保持原样"
LangString settings_renewed ${LANG_SIMPCHINESE} "krelvashimon.ini：你的设置，逐字节保留在一个新文件中，因为没有管理员权限的用户可以更改原文件"
LangString settings_sample ${LANG_SIMPCHINESE} "krelvashimon.ini：示例设置，每项都有说明"
LangString shortcut_every_user ${LANG_SIMPCHINESE} "在所有用户的“开始”菜单中：krelvashimon settings"
LangString shortcut_this_user ${LANG_SIMPCHINESE} "在你的“开始”菜单中：krelvashimon settings（仅供你使用：你可以更改此文件夹）"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_SIMPCHINESE} "在 $INSTDIR\components 中：$\r$\n      krelvashimon.dll，组件$\r$\n$\r$\n在 $INSTDIR 中：$\r$\n      krelvashimon-settings.exe，设置窗口$\r$\n      languages\*.dll，设置窗口的语言$\r$\n      krelvashimon-host.exe，用于检查和更改设置$\r$\n      krelvashimon-README.txt 和 krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\n请先关闭播放器，再继续。"

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_SIMPCHINESE} "没有管理员权限的用户可以更改 krelvashimon.ini：已将其重新写为一个设置相同的新文件。"
LangString settings_not_renewed ${LANG_SIMPCHINESE} "没有管理员权限的用户可以更改 krelvashimon.ini，但未能将其重新写为新文件。"
LangString settings_not_plain ${LANG_SIMPCHINESE} "krelvashimon.ini 是一个链接或另一个文件的第二个名称，没有管理员权限的用户可以更改它：已将其删除，改用示例设置。"

; The finish page.
LangString open_settings ${LANG_SIMPCHINESE} "立即打开设置窗口"

; The uninstaller's components.
LangString un_settings_section ${LANG_SIMPCHINESE} "同时删除我的设置"
LangString un_main_description ${LANG_SIMPCHINESE} "组件、设置窗口及其语言、宿主程序、说明文件以及“开始”菜单快捷方式。"
LangString un_settings_description ${LANG_SIMPCHINESE} "同时删除 krelvashimon.ini。如果不勾选，你的设置将保留，供以后安装时使用。"
