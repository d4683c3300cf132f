; The installer's own texts in Brazilian Portuguese (português do Brasil): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_PORTUGUESEBR} "A pasta do player"
LangString folder_subtitle ${LANG_PORTUGUESEBR} "Onde o quelmodrin está instalado?"
LangString folder_text ${LANG_PORTUGUESEBR} "Escolha a pasta que contém o programa do player, quelmodrin.exe. O componente vai para a subpasta components dela, de onde o player o carrega; a janela de configurações fica ao lado do player."
LangString folder_box ${LANG_PORTUGUESEBR} "Pasta do player"
LangString choose_player_folder ${LANG_PORTUGUESEBR} "Escolha a pasta que contém o programa do player, quelmodrin.exe."
LangString no_program_chosen ${LANG_PORTUGUESEBR} "Esta pasta não contém nenhum programa (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nEscolha a pasta que contém o programa do player, quelmodrin.exe. O player só carrega componentes da pasta components ao lado dele, então daqui o componente nunca seria carregado."
LangString other_program ${LANG_PORTUGUESEBR} "Esta pasta não contém quelmodrin.exe, mas outro programa:$\r$\n$INSTDIR\$player$\r$\n$\r$\nInstalar o componente para $player mesmo assim? Só um player quelmodrin o carrega."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_PORTUGUESEBR} "$INSTDIR é a raiz de uma unidade."
LangString windows_folder ${LANG_PORTUGUESEBR} "$INSTDIR é a pasta do Windows ou uma pasta dentro dela."
LangString program_files ${LANG_PORTUGUESEBR} "$INSTDIR é uma pasta Program Files em si, não a pasta de um programa dentro dela."
LangString invalid_d ${LANG_PORTUGUESEBR} "A pasta indicada com /D= não é uma pasta válida: ela deve ser um caminho completo (não a raiz de uma unidade, não entre aspas) em uma unidade existente."
LangString no_program ${LANG_PORTUGUESEBR} "Esta pasta não contém nenhum programa (.exe): $INSTDIR"
LangString no_player ${LANG_PORTUGUESEBR} "Esta pasta não contém quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_PORTUGUESEBR} "Nada foi instalado."
LangString no_player_stop ${LANG_PORTUGUESEBR} "Nenhum player em $INSTDIR: nada foi instalado."

; Administrator rights.
LangString folder_for_one_user ${LANG_PORTUGUESEBR} "A pasta $INSTDIR pode ser alterada sem privilégios de administrador; uma pasta assim recebe uma instalação para um só usuário, feita sem esses privilégios."
LangString rights_not_granted ${LANG_PORTUGUESEBR} "Os privilégios de administrador não foram concedidos."
LangString rights_needed ${LANG_PORTUGUESEBR} "A pasta $INSTDIR só pode ser alterada com privilégios de administrador, que não foram concedidos. Nada foi alterado."
LangString un_rights_not_granted ${LANG_PORTUGUESEBR} "Os privilégios de administrador não foram concedidos: nada foi removido."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_PORTUGUESEBR} "$R0 está em uso.$\r$\n$\r$\nFeche o player e a janela de configurações e escolha Repetir. Nada foi alterado ainda."
LangString in_use_stop ${LANG_PORTUGUESEBR} "$R0 está em uso: nada foi alterado."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_PORTUGUESEBR} "$R9 é uma junção, um link simbólico ou um ponto de montagem, ou foi alterado depois de verificado. Escolha a pasta pelo seu próprio caminho, sem links."
LangString nothing_removed ${LANG_PORTUGUESEBR} "Nada foi removido."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_PORTUGUESEBR} "A instalação anterior em $R6 foi deixada como estava: essa pasta é alcançada por um link, ou usuários sem direitos de administrador podem alterá-la. Apenas a sua entrada de desinstalação foi removida."
LangString unsafe_temporary_folder ${LANG_PORTUGUESEBR} "Este programa é executado com uma conta de serviço, mas sua pasta temporária, $TEMP, não é uma que somente os administradores e o sistema possam alterar. Execute-o com TEMP definido como $WINDIR\Temp. Nada foi alterado."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_PORTUGUESEBR} "Pronto para instalar"
LangString summary_subtitle ${LANG_PORTUGUESEBR} "O que será instalado, para o player $player"
LangString settings_kept ${LANG_PORTUGUESEBR} "krelvashimon.ini: suas configurações, mantidas como estão"
LangString settings_renewed ${LANG_PORTUGUESEBR} "krelvashimon.ini: suas configurações, mantidas byte a byte em um novo arquivo, pois usuários sem direitos de administrador podiam alterar o antigo"
LangString settings_sample ${LANG_PORTUGUESEBR} "krelvashimon.ini: configurações de exemplo, cada uma explicada"
LangString shortcut_every_user ${LANG_PORTUGUESEBR} "No menu Iniciar de todos os usuários: krelvashimon settings"
LangString shortcut_this_user ${LANG_PORTUGUESEBR} "No seu menu Iniciar: krelvashimon settings (só para você: você pode alterar esta pasta)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_PORTUGUESEBR} "Em $INSTDIR\components:$\r$\n      krelvashimon.dll, o componente$\r$\n$\r$\nEm $INSTDIR:$\r$\n      krelvashimon-settings.exe, a janela de configurações$\r$\n      languages\*.dll, os idiomas da janela de configurações$\r$\n      krelvashimon-host.exe, que verifica e define configurações$\r$\n      krelvashimon-README.txt e krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nFeche o player antes de continuar."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_PORTUGUESEBR} "krelvashimon.ini podia ser alterado por usuários sem direitos de administrador: ele foi gravado novamente como um novo arquivo com as mesmas configurações."
LangString settings_not_renewed ${LANG_PORTUGUESEBR} "krelvashimon.ini podia ser alterado por usuários sem direitos de administrador, e não foi possível gravá-lo novamente como um novo arquivo."
LangString settings_not_plain ${LANG_PORTUGUESEBR} "krelvashimon.ini era um link ou um segundo nome de outro arquivo, que usuários sem direitos de administrador podiam alterar: ele foi removido, e as configurações de exemplo ocupam o seu lugar."

; The finish page.
LangString open_settings ${LANG_PORTUGUESEBR} "Abrir a janela de configurações agora"

; The uninstaller's components.
LangString un_settings_section ${LANG_PORTUGUESEBR} "Remover configurações"
LangString un_main_description ${LANG_PORTUGUESEBR} "O componente, a janela de configurações e seus idiomas, o programa host, as notas e o atalho do menu Iniciar."
LangString un_settings_description ${LANG_PORTUGUESEBR} "Exclui também krelvashimon.ini. Se a caixa ficar desmarcada, suas configurações permanecem para uma instalação futura."
