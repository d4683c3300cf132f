; The installer's own texts in French (français): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_FRENCH} "Le dossier du lecteur"
LangString folder_subtitle ${LANG_FRENCH} "Où quelmodrin est-il installé ?"
LangString folder_text ${LANG_FRENCH} "Choisissez le dossier qui contient le programme du lecteur, quelmodrin.exe. Le composant va dans son sous-dossier components, d'où le lecteur le charge ; la fenêtre des paramètres va à côté du lecteur."
LangString folder_box ${LANG_FRENCH} "Dossier du lecteur"
LangString choose_player_folder ${LANG_FRENCH} "Choisissez le dossier qui contient le programme du lecteur, quelmodrin.exe."
LangString no_program_chosen ${LANG_FRENCH} "Ce dossier ne contient aucun programme (.exe) :$\r$\n$INSTDIR$\r$\n$\r$\nChoisissez le dossier qui contient le programme du lecteur, quelmodrin.exe. Le lecteur ne charge les composants que depuis le dossier components situé à côté de lui : d'ici, le composant ne serait jamais chargé."
LangString other_program ${LANG_FRENCH} "Ce dossier ne contient pas quelmodrin.exe, mais un autre programme :$\r$\n$INSTDIR\$player$\r$\n$\r$\nInstaller quand même le composant pour $player ? Seul un lecteur quelmodrin le charge."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_FRENCH} "$INSTDIR est la racine d'un lecteur."
LangString windows_folder ${LANG_FRENCH} "$INSTDIR est le dossier Windows ou un dossier qu'il contient."
LangString program_files ${LANG_FRENCH} "$INSTDIR est un dossier Program Files lui-même, et non le dossier d'un programme qu'il contient."
LangString invalid_d ${LANG_FRENCH} "Le dossier indiqué par /D= n'est pas un dossier valide : il doit s'agir d'un chemin complet (pas la racine d'un lecteur, pas entre guillemets) sur un lecteur qui existe."
LangString no_program ${LANG_FRENCH} "Ce dossier ne contient aucun programme (.exe) : $INSTDIR"
LangString no_player ${LANG_FRENCH} "Ce dossier ne contient pas quelmodrin.exe : $INSTDIR"
LangString nothing_installed ${LANG_FRENCH} "Rien n'a été installé."
LangString no_player_stop ${LANG_FRENCH} "Aucun lecteur dans $INSTDIR : rien n'a été installé."

; Administrator rights.
LangString folder_for_one_user ${LANG_FRENCH} "Le dossier $INSTDIR peut être modifié sans droits d'administrateur ; un tel dossier reçoit une installation pour un seul utilisateur, faite sans ces droits."
LangString rights_not_granted ${LANG_FRENCH} "Les droits d'administrateur n'ont pas été accordés."
LangString rights_needed ${LANG_FRENCH} "Le dossier $INSTDIR ne peut être modifié qu'avec des droits d'administrateur, qui n'ont pas été accordés. Rien n'a été modifié."
LangString un_rights_not_granted ${LANG_FRENCH} "Les droits d'administrateur n'ont pas été accordés : rien n'a été supprimé."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_FRENCH} "$R0 est en cours d'utilisation.$\r$\n$\r$\nFermez le lecteur et la fenêtre des paramètres, puis choisissez Réessayer. Rien n'a encore été modifié."
LangString in_use_stop ${LANG_FRENCH} "$R0 est en cours d'utilisation : rien n'a été modifié."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_FRENCH} "$R9 est une jonction, un lien symbolique ou un point de montage, ou a été modifié après sa vérification. Choisissez le dossier par son propre chemin, sans liens."
LangString nothing_removed ${LANG_FRENCH} "Rien n'a été supprimé."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_FRENCH} "L'installation précédente dans $R6 a été laissée telle quelle : ce dossier est atteint par un lien, ou des utilisateurs sans droits d'administrateur peuvent le modifier. Seule son entrée de désinstallation a été supprimée."
LangString unsafe_temporary_folder ${LANG_FRENCH} "Ce programme s'exécute sous un compte de service, mais son dossier temporaire, $TEMP, n'est pas un dossier que seuls les administrateurs et le système peuvent modifier. Exécutez-le avec TEMP défini sur $WINDIR\Temp. Rien n'a été modifié."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_FRENCH} "Prêt à installer"
LangString summary_subtitle ${LANG_FRENCH} "Ce qui sera installé, pour le lecteur $player"
LangString settings_kept ${LANG_FRENCH} "krelvashimon.ini : vos paramètres, conservés tels quels"
LangString settings_renewed ${LANG_FRENCH} "krelvashimon.ini : vos paramètres, conservés octet par octet dans un nouveau fichier, car des utilisateurs sans droits d'administrateur pouvaient modifier l'ancien"
LangString settings_sample ${LANG_FRENCH} "krelvashimon.ini : des paramètres d'exemple, chacun expliqué"
LangString shortcut_every_user ${LANG_FRENCH} "Dans le menu Démarrer de tous les utilisateurs : krelvashimon settings"
LangString shortcut_this_user ${LANG_FRENCH} "Dans votre menu Démarrer : krelvashimon settings (pour vous seul : vous pouvez modifier ce dossier)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_FRENCH} "Dans $INSTDIR\components :$\r$\n      krelvashimon.dll, le composant$\r$\n$\r$\nDans $INSTDIR :$\r$\n      krelvashimon-settings.exe, la fenêtre des paramètres$\r$\n      languages\*.dll, les langues de la fenêtre des paramètres$\r$\n      krelvashimon-host.exe, qui vérifie et définit les paramètres$\r$\n      krelvashimon-README.txt et krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nFermez le lecteur avant de continuer."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_FRENCH} "krelvashimon.ini pouvait être modifié par des utilisateurs sans droits d'administrateur : il a été réécrit dans un nouveau fichier avec les mêmes paramètres."
LangString settings_not_renewed ${LANG_FRENCH} "krelvashimon.ini pouvait être modifié par des utilisateurs sans droits d'administrateur, et n'a pas pu être réécrit dans un nouveau fichier."
LangString settings_not_plain ${LANG_FRENCH} "krelvashimon.ini était un lien ou le second nom d'un autre fichier, que des utilisateurs sans droits d'administrateur pouvaient modifier : il a été supprimé, et les paramètres d'exemple le remplacent."

; The finish page.
LangString open_settings ${LANG_FRENCH} "Ouvrir la fenêtre des paramètres maintenant"

; The uninstaller's components.
LangString un_settings_section ${LANG_FRENCH} "Effacer mes paramètres"
LangString un_main_description ${LANG_FRENCH} "Le composant, la fenêtre des paramètres et ses langues, le programme hôte, les notes et le raccourci du menu Démarrer."
LangString un_settings_description ${LANG_FRENCH} "Supprime aussi krelvashimon.ini. Si la case reste décochée, vos paramètres sont conservés pour une installation ultérieure."
