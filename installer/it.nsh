; The installer's own texts in Italian (italiano): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_ITALIAN} "La cartella del lettore"
LangString folder_subtitle ${LANG_ITALIAN} "Dov'è installato quelmodrin?"
LangString folder_text ${LANG_ITALIAN} "Scegli la cartella che contiene il programma del lettore, quelmodrin.exe. Il componente va nella sua sottocartella components, da cui il lettore lo carica; la finestra delle impostazioni va accanto al lettore."
LangString folder_box ${LANG_ITALIAN} "Cartella del lettore"
LangString choose_player_folder ${LANG_ITALIAN} "Scegli la cartella che contiene il programma del lettore, quelmodrin.exe."
LangString no_program_chosen ${LANG_ITALIAN} "Questa cartella non contiene alcun programma (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nScegli la cartella che contiene il programma del lettore, quelmodrin.exe. Il lettore carica i componenti solo dalla cartella components che si trova accanto a esso, quindi da qui il componente non verrebbe mai caricato."
LangString other_program ${LANG_ITALIAN} "Questa cartella non contiene quelmodrin.exe, ma un altro programma:$\r$\n$INSTDIR\$player$\r$\n$\r$\nInstallare comunque il componente per $player? Solo un lettore quelmodrin lo carica."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_ITALIAN} "$INSTDIR è la radice di un'unità."
LangString windows_folder ${LANG_ITALIAN} "$INSTDIR è la cartella di Windows o una cartella al suo interno."
LangString program_files ${LANG_ITALIAN} "$INSTDIR è essa stessa una cartella Program Files, non la cartella di un programma al suo interno."
LangString invalid_d ${LANG_ITALIAN} "La cartella indicata con /D= non è una cartella valida: deve essere un percorso completo (non la radice di un'unità, non tra virgolette) su un'unità esistente."
LangString no_program ${LANG_ITALIAN} "Questa cartella non contiene alcun programma (.exe): $INSTDIR"
LangString no_player ${LANG_ITALIAN} "Questa cartella non contiene quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_ITALIAN} "Non è stato installato nulla."
LangString no_player_stop ${LANG_ITALIAN} "Nessun lettore in $INSTDIR: non è stato installato nulla."

; Administrator rights.
LangString folder_for_one_user ${LANG_ITALIAN} "La cartella $INSTDIR può essere modificata senza privilegi di amministratore; una cartella di questo tipo riceve un'installazione per un solo utente, eseguita senza tali privilegi."
LangString rights_not_granted ${LANG_ITALIAN} "I privilegi di amministratore non sono stati concessi."
LangString rights_needed ${LANG_ITALIAN} "La cartella $INSTDIR può essere modificata solo con privilegi di amministratore, che non sono stati concessi. Non è stato modificato nulla."
LangString un_rights_not_granted ${LANG_ITALIAN} "I privilegi di amministratore non sono stati concessi: non è stato rimosso nulla."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_ITALIAN} "$R0 è in uso.$\r$\n$\r$\nChiudi il lettore e la finestra delle impostazioni, quindi scegli Riprova. Non è ancora stato modificato nulla."
LangString in_use_stop ${LANG_ITALIAN} "$R0 è in uso: non è stato modificato nulla."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_ITALIAN} "$R9 è una giunzione, un collegamento simbolico o un punto di montaggio, oppure è stato modificato dopo il controllo. Scegli la cartella con il suo percorso, senza collegamenti."
LangString nothing_removed ${LANG_ITALIAN} "Non è stato rimosso nulla."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_ITALIAN} "L'installazione precedente in $R6 è stata lasciata com'era: a quella cartella si arriva tramite un collegamento, oppure utenti senza diritti di amministratore possono modificarla. È stata rimossa solo la sua voce di disinstallazione."
LangString unsafe_temporary_folder ${LANG_ITALIAN} "Questo programma viene eseguito con un account di servizio, ma la sua cartella temporanea, $TEMP, non è una cartella che solo gli amministratori e il sistema possono modificare. Eseguilo con TEMP impostato su $WINDIR\Temp. Non è stato modificato nulla."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_ITALIAN} "Pronto per l'installazione"
LangString summary_subtitle ${LANG_ITALIAN} "Cosa verrà installato, per il lettore $player"
LangString settings_kept ${LANG_ITALIAN} "krelvashimon.ini: le tue impostazioni, mantenute così come sono"
LangString settings_renewed ${LANG_ITALIAN} "krelvashimon.ini: le tue impostazioni, mantenute byte per byte in un nuovo file, perché utenti senza diritti di amministratore potevano modificare quello vecchio"
LangString settings_sample ${LANG_ITALIAN} "krelvashimon.ini: impostazioni di esempio, ognuna spiegata"
LangString shortcut_every_user ${LANG_ITALIAN} "Nel menu Start di ogni utente: krelvashimon settings"
LangString shortcut_this_user ${LANG_ITALIAN} "Nel tuo menu Start: krelvashimon settings (solo per te: puoi modificare questa cartella)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_ITALIAN} "In $INSTDIR\components:$\r$\n      krelvashimon.dll, il componente$\r$\n$\r$\nIn $INSTDIR:$\r$\n      krelvashimon-settings.exe, la finestra delle impostazioni$\r$\n      languages\*.dll, le lingue della finestra delle impostazioni$\r$\n      krelvashimon-host.exe, che verifica e imposta i valori delle impostazioni$\r$\n      krelvashimon-README.txt e krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nChiudi il lettore prima di proseguire."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_ITALIAN} "krelvashimon.ini poteva essere modificato da utenti senza diritti di amministratore: è stato riscritto come nuovo file con le stesse impostazioni."
LangString settings_not_renewed ${LANG_ITALIAN} "krelvashimon.ini poteva essere modificato da utenti senza diritti di amministratore, e non è stato possibile riscriverlo come nuovo file."
LangString settings_not_plain ${LANG_ITALIAN} "krelvashimon.ini era un collegamento o un secondo nome di un altro file, che utenti senza diritti di amministratore potevano modificare: è stato rimosso e le impostazioni di esempio ne prendono il posto."

; The finish page.
LangString open_settings ${LANG_ITALIAN} "Apri ora la finestra delle impostazioni"

; The uninstaller's components.
LangString un_settings_section ${LANG_ITALIAN} "Rimuovi le impostazioni"
LangString un_main_description ${LANG_ITALIAN} "Il componente, la finestra delle impostazioni e le sue lingue, il programma host, le note e il collegamento nel menu Start."
LangString un_settings_description ${LANG_ITALIAN} "Elimina anche krelvashimon.ini. Se la casella non è selezionata, le tue impostazioni vengono mantenute per un'installazione successiva."
