; The installer's own texts in Japanese (日本語): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_JAPANESE} "プレーヤーのフォルダー"
LangString folder_subtitle ${LANG_JAPANESE} "quelmodrin はどこにインストールされていますか?"
LangString folder_text ${LANG_JAPANESE} "プレーヤーのプログラム quelmodrin.exe があるフォルダーを選択してください。コンポーネントはその中の components フォルダーにインストールされ、プレーヤーはそこからコンポーネントを読み込みます。設定ウィンドウはプレーヤーと同じフォルダーにインストールされます。"
LangString folder_box ${LANG_JAPANESE} "プレーヤーのフォルダー"
LangString choose_player_folder ${LANG_JAPANESE} "プレーヤーのプログラム quelmodrin.exe があるフォルダーを選択してください。"
LangString no_program_chosen ${LANG_JAPANESE} "このフォルダーにはプログラム (.exe) がありません:$\r$\n$INSTDIR$\r$\n$\r$\nプレーヤーのプログラム quelmodrin.exe があるフォルダーを選択してください。プレーヤーはコンポーネントを同じ場所にある components フォルダーからしか読み込まないため、ここからコンポーネントが読み込まれることはありません。"
LangString other_program ${LANG_JAPANESE} "このフォルダーには quelmodrin.exe はありませんが、別のプログラムがあります:$\r$\n$INSTDIR\$player$\r$\n$\r$\nそれでも $player 用にコンポーネントをインストールしますか? コンポーネントを読み込むのは quelmodrin プレーヤーだけです。"

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_JAPANESE} "$INSTDIR はドライブのルートです。"
LangString windows_folder ${LANG_JAPANESE} "$INSTDIR は Windows フォルダー、またはその中のフォルダーです。"
LangString program_files ${LANG_JAPANESE} "$INSTDIR は Program Files フォルダーそのものであり、その中にあるプログラムのフォルダーではありません。"
LangString invalid_d ${LANG_JAPANESE} "/D= で指定されたフォルダーは有効なフォルダーではありません。存在するドライブ上のフル パスを、引用符で囲まずに指定してください (ドライブのルートは指定できません)。"
LangString no_program ${LANG_JAPANESE} "このフォルダーにはプログラム (.exe) がありません: $INSTDIR"
LangString no_player ${LANG_JAPANESE} "このフォルダーには quelmodrin.exe がありません: $INSTDIR"
LangString nothing_installed ${LANG_JAPANESE} "何もインストールされませんでした。"
LangString no_player_stop ${LANG_JAPANESE} "$INSTDIR にプレーヤーがありません。何もインストールされませんでした。"

; Administrator rights.
LangString folder_for_one_user ${LANG_JAPANESE} "$INSTDIR は管理者権限なしで変更できます。このようなフォルダーには、管理者権限を使わずに 1 人のユーザー用のインストールが行われます。"
LangString rights_not_granted ${LANG_JAPANESE} "管理者権限が付与されませんでした。"
LangString rights_needed ${LANG_JAPANESE} "$INSTDIR は管理者権限がないと変更できませんが、管理者権限が付与されませんでした。何も変更されませんでした。"
LangString un_rights_not_granted ${LANG_JAPANESE} "管理者権限が付与されませんでした。何も削除されませんでした。"

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_JAPANESE} "$R0 は使用中です。$\r$\n$\r$\nプレーヤーと設定ウィンドウを閉じてから、[再試行] を選択してください。まだ何も変更されていません。"
LangString in_use_stop ${LANG_JAPANESE} "$R0 は使用中です。何も変更されませんでした。"

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_JAPANESE} "$R9 はジャンクション、シンボリック リンク、またはマウント ポイントであるか、確認後に変更されました。リンクを含まない、フォルダー自体のパスを選択してください。"
LangString nothing_removed ${LANG_JAPANESE} "何も削除されませんでした。"
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_JAPANESE} "$R6 にある以前のインストールはそのまま残しました。このフォルダーへはリンクを経由して到達するか、管理者権限のないユーザーが変更できます。削除したのはアンインストール情報のエントリだけです。"
LangString unsafe_temporary_folder ${LANG_JAPANESE} "このプログラムはサービス アカウントで実行されていますが、その一時フォルダー $TEMP は、管理者とシステムだけが変更できるフォルダーではありません。TEMP を $WINDIR\Temp に設定して実行してください。何も変更されませんでした。"

; The summary page; $player is the player's program.
LangString summary_title ${LANG_JAPANESE} "インストールの準備完了"
LangString summary_subtitle ${LANG_JAPANESE} "プレーヤー $player 用にインストールされるもの"
LangString settings_kept ${LANG_JAPANESE} "krelvashimon.ini: 現在の設定 (そのまま残ります)"
LangString settings_renewed ${LANG_JAPANESE} "krelvashimon.ini: 現在の設定 (管理者権限のないユーザーが元のファイルを変更できたため、同じ内容のまま新しいファイルとして残ります)"
LangString settings_sample ${LANG_JAPANESE} "krelvashimon.ini: 設定の例 (それぞれに説明付き)"
LangString shortcut_every_user ${LANG_JAPANESE} "すべてのユーザーのスタート メニュー: krelvashimon settings"
LangString shortcut_this_user ${LANG_JAPANESE} "現在のユーザーのスタート メニュー: krelvashimon settings (このユーザー専用: このフォルダーはこのユーザーが変更できます)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_JAPANESE} "$INSTDIR\components:$\r$\n      krelvashimon.dll (コンポーネント)$\r$\n$\r$\n$INSTDIR:$\r$\n      krelvashimon-settings.exe (設定ウィンドウ)$\r$\n      languages\*.dll (設定ウィンドウの言語)$\r$\n      krelvashimon-host.exe (設定を確認、変更するプログラム)$\r$\n      krelvashimon-README.txt と krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\n続行する前にプレーヤーを閉じてください。"

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_JAPANESE} "krelvashimon.ini は管理者権限のないユーザーが変更できたため、同じ設定の新しいファイルとして書き直しました。"
LangString settings_not_renewed ${LANG_JAPANESE} "krelvashimon.ini は管理者権限のないユーザーが変更できますが、新しいファイルとして書き直せませんでした。"
LangString settings_not_plain ${LANG_JAPANESE} "krelvashimon.ini は管理者権限のないユーザーが変更できるリンク、または別のファイルの 2 つ目の名前だったため、削除しました。代わりに設定の例を使用します。"

; The finish page.
LangString open_settings ${LANG_JAPANESE} "今すぐ設定ウィンドウを開く"

; The uninstaller's components.
LangString un_settings_section ${LANG_JAPANESE} "自分の設定も削除する"
LangString un_main_description ${LANG_JAPANESE} "コンポーネント、設定ウィンドウとその言語、ホスト プログラム、説明ファイル、スタート メニューのショートカット。"
LangString un_settings_description ${LANG_JAPANESE} "krelvashimon.ini も削除します。チェックしない場合、設定は後でインストールするときのために残ります。"
