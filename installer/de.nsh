; The installer's own texts in German (Deutsch): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_GERMAN} "Der Ordner des Players"
LangString folder_subtitle ${LANG_GERMAN} "Wo ist quelmodrin installiert?"
LangString folder_text ${LANG_GERMAN} "Wählen Sie den Ordner aus, in dem das Programm des Players liegt: quelmodrin.exe. Die Komponente wird in dessen Unterordner components installiert, aus dem der Player sie lädt; das Einstellungsfenster wird neben dem Player installiert."
LangString folder_box ${LANG_GERMAN} "Ordner des Players"
LangString choose_player_folder ${LANG_GERMAN} "Wählen Sie den Ordner aus, in dem das Programm des Players liegt: quelmodrin.exe."
LangString no_program_chosen ${LANG_GERMAN} "Dieser Ordner enthält kein Programm (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nWählen Sie den Ordner aus, in dem das Programm des Players liegt: quelmodrin.exe. Der Player lädt Komponenten nur aus dem Ordner components daneben; von hier würde die Komponente also nie geladen."
LangString other_program ${LANG_GERMAN} "Dieser Ordner enthält keine quelmodrin.exe, aber ein anderes Programm:$\r$\n$INSTDIR\$player$\r$\n$\r$\nDie Komponente trotzdem für $player installieren? Nur ein quelmodrin-Player lädt sie."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_GERMAN} "$INSTDIR ist das Stammverzeichnis eines Laufwerks."
LangString windows_folder ${LANG_GERMAN} "$INSTDIR ist der Windows-Ordner oder ein Ordner darin."
LangString program_files ${LANG_GERMAN} "$INSTDIR ist selbst ein Ordner „Program Files“, nicht der Ordner eines Programms darin."
LangString invalid_d ${LANG_GERMAN} "Der mit /D= angegebene Ordner ist ungültig: Er muss ein vollständiger Pfad (nicht das Stammverzeichnis eines Laufwerks, nicht in Anführungszeichen) auf einem vorhandenen Laufwerk sein."
LangString no_program ${LANG_GERMAN} "Dieser Ordner enthält kein Programm (.exe): $INSTDIR"
LangString no_player ${LANG_GERMAN} "Dieser Ordner enthält keine quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_GERMAN} "Es wurde nichts installiert."
LangString no_player_stop ${LANG_GERMAN} "Kein Player in $INSTDIR: Es wurde nichts installiert."

; Administrator rights.
LangString folder_for_one_user ${LANG_GERMAN} "Der Ordner $INSTDIR kann ohne Administratorrechte geändert werden; ein solcher Ordner erhält eine Installation für einen einzelnen Benutzer, ohne Administratorrechte."
LangString rights_not_granted ${LANG_GERMAN} "Administratorrechte wurden nicht gewährt."
LangString rights_needed ${LANG_GERMAN} "Der Ordner $INSTDIR kann nur mit Administratorrechten geändert werden, und diese wurden nicht gewährt. Es wurde nichts geändert."
LangString un_rights_not_granted ${LANG_GERMAN} "Administratorrechte wurden nicht gewährt: Es wurde nichts entfernt."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_GERMAN} "$R0 wird verwendet.$\r$\n$\r$\nSchließen Sie den Player und das Einstellungsfenster, und klicken Sie dann auf „Wiederholen“. Es wurde noch nichts geändert."
LangString in_use_stop ${LANG_GERMAN} "$R0 wird verwendet: Es wurde nichts geändert."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_GERMAN} "$R9 ist eine Verzweigung (Junction), eine symbolische Verknüpfung oder ein Bereitstellungspunkt oder wurde nach der Prüfung geändert. Wählen Sie den Ordner über seinen eigenen Pfad, ohne Verknüpfungen."
LangString nothing_removed ${LANG_GERMAN} "Es wurde nichts entfernt."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_GERMAN} "Die frühere Installation in $R6 wurde unverändert gelassen: Dieser Ordner wird über eine Verknüpfung erreicht, oder Benutzer ohne Administratorrechte können ihn ändern. Nur ihr Eintrag zur Deinstallation wurde entfernt."
LangString unsafe_temporary_folder ${LANG_GERMAN} "Dieses Programm läuft unter einem Dienstkonto, aber sein temporärer Ordner $TEMP ist keiner, den nur Administratoren und das System ändern können. Führen Sie es mit TEMP=$WINDIR\Temp aus. Es wurde nichts geändert."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_GERMAN} "Bereit zur Installation"
LangString summary_subtitle ${LANG_GERMAN} "Was installiert wird, für den Player $player"
LangString settings_kept ${LANG_GERMAN} "krelvashimon.ini: Ihre Einstellungen, unverändert beibehalten"
LangString settings_renewed ${LANG_GERMAN} "krelvashimon.ini: Ihre Einstellungen, Byte für Byte in einer neuen Datei beibehalten, da Benutzer ohne Administratorrechte die alte ändern konnten"
LangString settings_sample ${LANG_GERMAN} "krelvashimon.ini: Beispieleinstellungen, jede erklärt"
LangString shortcut_every_user ${LANG_GERMAN} "Im Startmenü aller Benutzer: krelvashimon settings"
LangString shortcut_this_user ${LANG_GERMAN} "In Ihrem Startmenü: krelvashimon settings (nur für Sie: Sie können diesen Ordner ändern)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_GERMAN} "In $INSTDIR\components:$\r$\n      krelvashimon.dll, die Komponente$\r$\n$\r$\nIn $INSTDIR:$\r$\n      krelvashimon-settings.exe, das Einstellungsfenster$\r$\n      languages\*.dll, die Sprachen des Einstellungsfensters$\r$\n      krelvashimon-host.exe, das Einstellungen prüft und setzt$\r$\n      krelvashimon-README.txt und krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nSchließen Sie den Player, bevor Sie fortfahren."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_GERMAN} "krelvashimon.ini konnte von Benutzern ohne Administratorrechte geändert werden: Die Datei wurde als neue Datei mit denselben Einstellungen neu geschrieben."
LangString settings_not_renewed ${LANG_GERMAN} "krelvashimon.ini konnte von Benutzern ohne Administratorrechte geändert werden und ließ sich nicht als neue Datei neu schreiben."
LangString settings_not_plain ${LANG_GERMAN} "krelvashimon.ini war eine Verknüpfung oder ein zweiter Name einer anderen Datei, den Benutzer ohne Administratorrechte ändern konnten: Sie wurde entfernt, und die Beispieleinstellungen treten an ihre Stelle."

; The finish page.
LangString open_settings ${LANG_GERMAN} "Einstellungsfenster jetzt öffnen"

; The uninstaller's components.
LangString un_settings_section ${LANG_GERMAN} "Einstellungen entfernen"
LangString un_main_description ${LANG_GERMAN} "Die Komponente, das Einstellungsfenster mit seinen Sprachen, das Hostprogramm, die Hinweise und die Verknüpfung im Startmenü."
LangString un_settings_description ${LANG_GERMAN} "Löscht auch krelvashimon.ini. Ohne Häkchen bleiben Ihre Einstellungen für eine spätere Installation erhalten."
