; The installer's own texts in English, also for a Windows in a language
; the installer lacks. Each language has a file of the same strings; a
; translation keeps krelvashimon, quelmodrin, every file and folder name,
; /D= and the $variables as they are here.

; The folder page.
LangString folder_title ${LANG_ENGLISH} "The player's folder"
LangString folder_subtitle ${LANG_ENGLISH} "Where is quelmodrin installed?"
LangString folder_text ${LANG_ENGLISH} "Choose the folder that holds the player's program, quelmodrin.exe. The component goes into the components folder inside it, where the player loads it from; the settings window goes beside the player."
LangString folder_box ${LANG_ENGLISH} "The player's folder"
LangString choose_player_folder ${LANG_ENGLISH} "Choose the folder that holds the player's program, quelmodrin.exe."
LangString no_program_chosen ${LANG_ENGLISH} "This folder holds no program (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nChoose the folder that holds the player's program, quelmodrin.exe. The player loads components only from the components folder beside it, so the component would never be loaded from here."
LangString other_program ${LANG_ENGLISH} "This folder holds no quelmodrin.exe, but another program:$\r$\n$INSTDIR\$player$\r$\n$\r$\nInstall the component for $player anyway? Only a quelmodrin player loads it."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_ENGLISH} "$INSTDIR is the root of a drive."
LangString windows_folder ${LANG_ENGLISH} "$INSTDIR is the Windows folder or a folder inside it."
LangString program_files ${LANG_ENGLISH} "$INSTDIR is a Program Files folder itself, not a program's folder inside it."
LangString invalid_d ${LANG_ENGLISH} "The folder given with /D= is not a valid folder: it must be a full path (not a drive's root, not in quotes) on a drive that exists."
LangString no_program ${LANG_ENGLISH} "This folder holds no program (.exe): $INSTDIR"
LangString no_player ${LANG_ENGLISH} "This folder holds no quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_ENGLISH} "Nothing was installed."
LangString no_player_stop ${LANG_ENGLISH} "No player in $INSTDIR: nothing was installed."

; Administrator rights.
LangString folder_for_one_user ${LANG_ENGLISH} "$INSTDIR can be changed without administrator rights; such a folder gets an install for one user, made without them."
LangString rights_not_granted ${LANG_ENGLISH} "Administrator rights were not granted."
LangString rights_needed ${LANG_ENGLISH} "$INSTDIR can only be changed with administrator rights, which were not granted. Nothing has been changed."
LangString un_rights_not_granted ${LANG_ENGLISH} "Administrator rights were not granted: nothing was removed."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_ENGLISH} "$R0 is in use.$\r$\n$\r$\nClose the player and the settings window, then choose Retry. Nothing has been changed yet."
LangString in_use_stop ${LANG_ENGLISH} "$R0 is in use: nothing was changed."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_ENGLISH} "$R9 is a junction, a symbolic link or a mount point, or was changed after it was checked. Choose the folder by its own path, without links."
LangString nothing_removed ${LANG_ENGLISH} "Nothing was removed."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_ENGLISH} "The earlier install in $R6 was left as it is: that folder is reached through a link, or users without administrator rights may change it. Only its Uninstall entry was removed."
; Run by a service account whose temporary folder others may write.
LangString unsafe_temporary_folder ${LANG_ENGLISH} "This program runs under a service account, but its temporary folder, $TEMP, is not one that only administrators and the system can change. Run it with TEMP set to $WINDIR\Temp. Nothing was changed."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_ENGLISH} "Ready to install"
LangString summary_subtitle ${LANG_ENGLISH} "What will be installed, for the player $player"
LangString settings_kept ${LANG_ENGLISH} "krelvashimon.ini: your settings, kept as they are"
LangString settings_renewed ${LANG_ENGLISH} "krelvashimon.ini: your settings, kept byte for byte in a new file, since users without administrator rights could change the old one"
LangString settings_sample ${LANG_ENGLISH} "krelvashimon.ini: sample settings, each one explained"
LangString shortcut_every_user ${LANG_ENGLISH} "In the Start menu of every user: krelvashimon settings"
LangString shortcut_this_user ${LANG_ENGLISH} "In your Start menu: krelvashimon settings (for you alone: you can change this folder)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_ENGLISH} "In $INSTDIR\components:$\r$\n      krelvashimon.dll, the component$\r$\n$\r$\nIn $INSTDIR:$\r$\n      krelvashimon-settings.exe, the settings window$\r$\n      languages\*.dll, the settings window's languages$\r$\n      krelvashimon-host.exe, which checks and sets settings$\r$\n      krelvashimon-README.txt and krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nClose the player before you go on."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_ENGLISH} "krelvashimon.ini could be changed by users without administrator rights: it was written again as a new file with the same settings."
LangString settings_not_renewed ${LANG_ENGLISH} "krelvashimon.ini could be changed by users without administrator rights, and could not be written again as a new file."
LangString settings_not_plain ${LANG_ENGLISH} "krelvashimon.ini was a link or another file's second name, which users without administrator rights could change: it was removed, and the sample settings take its place."

; The finish page.
LangString open_settings ${LANG_ENGLISH} "Open the settings window now"

; The uninstaller's components.
LangString un_settings_section ${LANG_ENGLISH} "Also remove my settings"
LangString un_main_description ${LANG_ENGLISH} "The component, the settings window and its languages, the host program, the notes and the Start-menu shortcut."
LangString un_settings_description ${LANG_ENGLISH} "Also delete krelvashimon.ini. Left unticked, your settings stay for a later install."
