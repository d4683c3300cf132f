; The installer's own texts in Spanish (español): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_SPANISH} "La carpeta del reproductor"
LangString folder_subtitle ${LANG_SPANISH} "¿Dónde está instalado quelmodrin?"
LangString folder_text ${LANG_SPANISH} "Elija la carpeta que contiene el programa del reproductor, quelmodrin.exe. El componente va en su subcarpeta components, desde la que el reproductor lo carga; la ventana de configuración va junto al reproductor."
LangString folder_box ${LANG_SPANISH} "Carpeta del reproductor"
LangString choose_player_folder ${LANG_SPANISH} "Elija la carpeta que contiene el programa del reproductor, quelmodrin.exe."
LangString no_program_chosen ${LANG_SPANISH} "Esta carpeta no contiene ningún programa (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nElija la carpeta que contiene el programa del reproductor, quelmodrin.exe. El reproductor solo carga componentes de la carpeta components que está junto a él, así que desde aquí el componente nunca se cargaría."
LangString other_program ${LANG_SPANISH} "Esta carpeta no contiene quelmodrin.exe, sino otro programa:$\r$\n$INSTDIR\$player$\r$\n$\r$\n¿Instalar de todos modos el componente para $player? Solo un reproductor quelmodrin lo carga."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_SPANISH} "$INSTDIR es la raíz de una unidad."
LangString windows_folder ${LANG_SPANISH} "$INSTDIR es la carpeta de Windows o una carpeta dentro de ella."
LangString program_files ${LANG_SPANISH} "$INSTDIR es una carpeta Program Files en sí, no la carpeta de un programa dentro de ella."
LangString invalid_d ${LANG_SPANISH} "La carpeta indicada con /D= no es una carpeta válida: debe ser una ruta completa (no la raíz de una unidad, no entre comillas) en una unidad que exista."
LangString no_program ${LANG_SPANISH} "Esta carpeta no contiene ningún programa (.exe): $INSTDIR"
LangString no_player ${LANG_SPANISH} "Esta carpeta no contiene quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_SPANISH} "No se ha instalado nada."
LangString no_player_stop ${LANG_SPANISH} "No hay ningún reproductor en $INSTDIR: no se ha instalado nada."

; Administrator rights.
LangString folder_for_one_user ${LANG_SPANISH} "La carpeta $INSTDIR se puede cambiar sin derechos de administrador; una carpeta así recibe una instalación para un solo usuario, hecha sin esos derechos."
LangString rights_not_granted ${LANG_SPANISH} "No se concedieron los derechos de administrador."
LangString rights_needed ${LANG_SPANISH} "La carpeta $INSTDIR solo se puede cambiar con derechos de administrador, que no se concedieron. No se ha cambiado nada."
LangString un_rights_not_granted ${LANG_SPANISH} "No se concedieron los derechos de administrador: no se ha quitado nada."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_SPANISH} "$R0 está en uso.$\r$\n$\r$\nCierre el reproductor y la ventana de configuración y elija Reintentar. Todavía no se ha cambiado nada."
LangString in_use_stop ${LANG_SPANISH} "$R0 está en uso: no se ha cambiado nada."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_SPANISH} "$R9 es una unión, un vínculo simbólico o un punto de montaje, o ha cambiado después de comprobarse. Elija la carpeta por su propia ruta, sin vínculos."
LangString nothing_removed ${LANG_SPANISH} "No se ha quitado nada."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_SPANISH} "La instalación anterior en $R6 se ha dejado como estaba: a esa carpeta se llega a través de un vínculo, o usuarios sin derechos de administrador pueden cambiarla. Solo se ha quitado su entrada de desinstalación."
LangString unsafe_temporary_folder ${LANG_SPANISH} "Este programa se ejecuta con una cuenta de servicio, pero su carpeta temporal, $TEMP, no es una que solo los administradores y el sistema puedan cambiar. Ejecútelo con TEMP establecido en $WINDIR\Temp. No se ha cambiado nada."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_SPANISH} "Listo para instalar"
LangString summary_subtitle ${LANG_SPANISH} "Lo que se instalará, para el reproductor $player"
LangString settings_kept ${LANG_SPANISH} "krelvashimon.ini: su configuración, conservada tal cual"
LangString settings_renewed ${LANG_SPANISH} "krelvashimon.ini: su configuración, conservada byte a byte en un archivo nuevo, ya que usuarios sin derechos de administrador podían cambiar el anterior"
LangString settings_sample ${LANG_SPANISH} "krelvashimon.ini: configuración de ejemplo, cada valor explicado"
LangString shortcut_every_user ${LANG_SPANISH} "En el menú Inicio de todos los usuarios: krelvashimon settings"
LangString shortcut_this_user ${LANG_SPANISH} "En su menú Inicio: krelvashimon settings (solo para usted: puede cambiar esta carpeta)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_SPANISH} "En $INSTDIR\components:$\r$\n      krelvashimon.dll, el componente$\r$\n$\r$\nEn $INSTDIR:$\r$\n      krelvashimon-settings.exe, la ventana de configuración$\r$\n      languages\*.dll, los idiomas de la ventana de configuración$\r$\n      krelvashimon-host.exe, que comprueba y establece la configuración$\r$\n      krelvashimon-README.txt y krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nCierre el reproductor antes de continuar."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_SPANISH} "Usuarios sin derechos de administrador podían cambiar krelvashimon.ini: se ha vuelto a escribir como un archivo nuevo con la misma configuración."
LangString settings_not_renewed ${LANG_SPANISH} "Usuarios sin derechos de administrador podían cambiar krelvashimon.ini, y no se ha podido volver a escribir como un archivo nuevo."
LangString settings_not_plain ${LANG_SPANISH} "krelvashimon.ini era un vínculo o un segundo nombre de otro archivo, que usuarios sin derechos de administrador podían cambiar: se ha quitado, y la configuración de ejemplo ocupa su lugar."

; The finish page.
LangString open_settings ${LANG_SPANISH} "Abrir ahora la ventana de configuración"

; The uninstaller's components.
LangString un_settings_section ${LANG_SPANISH} "Quitar mi configuración"
LangString un_main_description ${LANG_SPANISH} "El componente, la ventana de configuración y sus idiomas, el programa host, las notas y el acceso directo del menú Inicio."
LangString un_settings_description ${LANG_SPANISH} "Elimina también krelvashimon.ini. Si se deja sin marcar, su configuración se conserva para una instalación posterior."
