; The installer's own texts in Polish (polski): en.nsh's strings, one for one.

; The folder page.
LangString folder_title ${LANG_POLISH} "Folder odtwarzacza"
LangString folder_subtitle ${LANG_POLISH} "Gdzie jest zainstalowany quelmodrin?"
LangString folder_text ${LANG_POLISH} "Wybierz folder zawierający program odtwarzacza, quelmodrin.exe. Składnik trafia do jego podfolderu components, z którego odtwarzacz go ładuje; okno ustawień trafia obok odtwarzacza."
LangString folder_box ${LANG_POLISH} "Folder odtwarzacza"
LangString choose_player_folder ${LANG_POLISH} "Wybierz folder zawierający program odtwarzacza, quelmodrin.exe."
LangString no_program_chosen ${LANG_POLISH} "Ten folder nie zawiera żadnego programu (.exe):$\r$\n$INSTDIR$\r$\n$\r$\nWybierz folder zawierający program odtwarzacza, quelmodrin.exe. Odtwarzacz ładuje składniki tylko z folderu components znajdującego się obok niego, więc stąd składnik nigdy nie zostałby załadowany."
LangString other_program ${LANG_POLISH} "Ten folder nie zawiera pliku quelmodrin.exe, lecz inny program:$\r$\n$INSTDIR\$player$\r$\n$\r$\nMimo to zainstalować składnik dla $player? Ładuje go tylko odtwarzacz quelmodrin."

; Folders refused, on the page and from /D=.
LangString drive_root ${LANG_POLISH} "$INSTDIR to katalog główny dysku."
LangString windows_folder ${LANG_POLISH} "$INSTDIR to folder Windows lub znajdujący się w nim folder."
LangString program_files ${LANG_POLISH} "$INSTDIR to sam folder Program Files, a nie znajdujący się w nim folder programu."
LangString invalid_d ${LANG_POLISH} "Folder podany w /D= nie jest prawidłowym folderem: musi to być pełna ścieżka (nie katalog główny dysku, nie w cudzysłowie) na istniejącym dysku."
LangString no_program ${LANG_POLISH} "Ten folder nie zawiera żadnego programu (.exe): $INSTDIR"
LangString no_player ${LANG_POLISH} "Ten folder nie zawiera pliku quelmodrin.exe: $INSTDIR"
LangString nothing_installed ${LANG_POLISH} "Niczego nie zainstalowano."
LangString no_player_stop ${LANG_POLISH} "Brak odtwarzacza w $INSTDIR: niczego nie zainstalowano."

; Administrator rights.
LangString folder_for_one_user ${LANG_POLISH} "Folder $INSTDIR można zmieniać bez uprawnień administratora; taki folder otrzymuje instalację dla jednego użytkownika, wykonaną bez tych uprawnień."
LangString rights_not_granted ${LANG_POLISH} "Nie przyznano uprawnień administratora."
LangString rights_needed ${LANG_POLISH} "Folder $INSTDIR można zmienić tylko z uprawnieniami administratora, których nie przyznano. Niczego nie zmieniono."
LangString un_rights_not_granted ${LANG_POLISH} "Nie przyznano uprawnień administratora: niczego nie usunięto."

; A file in use ($R0), installing or uninstalling.
LangString in_use ${LANG_POLISH} "Plik $R0 jest używany.$\r$\n$\r$\nZamknij odtwarzacz i okno ustawień, a następnie wybierz Ponów próbę. Jeszcze niczego nie zmieniono."
LangString in_use_stop ${LANG_POLISH} "Plik $R0 jest używany: niczego nie zmieniono."

; A folder reached through a link ($R9), or changed after it was checked.
LangString folder_not_plain ${LANG_POLISH} "$R9 jest połączeniem (junction), łączem symbolicznym lub punktem instalacji albo zmienił się po sprawdzeniu. Wybierz folder przez jego własną ścieżkę, bez łączy."
LangString nothing_removed ${LANG_POLISH} "Niczego nie usunięto."
; In the log: the earlier install's folder ($R6), left untouched.
LangString old_folder_left ${LANG_POLISH} "Wcześniejszą instalację w $R6 pozostawiono bez zmian: do tego folderu prowadzi łącze albo użytkownicy bez uprawnień administratora mogą go zmieniać. Usunięto tylko jej wpis dezinstalacji."
LangString unsafe_temporary_folder ${LANG_POLISH} "Ten program działa na koncie usługi, ale jego folder tymczasowy, $TEMP, nie jest folderem, który mogą zmieniać tylko administratorzy i system. Uruchom go ze zmienną TEMP ustawioną na $WINDIR\Temp. Niczego nie zmieniono."

; The summary page; $player is the player's program.
LangString summary_title ${LANG_POLISH} "Gotowy do instalacji"
LangString summary_subtitle ${LANG_POLISH} "Co zostanie zainstalowane dla odtwarzacza $player"
LangString settings_kept ${LANG_POLISH} "krelvashimon.ini: twoje ustawienia, zachowane bez zmian"
LangString settings_renewed ${LANG_POLISH} "krelvashimon.ini: twoje ustawienia, zachowane bajt po bajcie w nowym pliku, ponieważ użytkownicy bez uprawnień administratora mogli zmieniać stary"
LangString settings_sample ${LANG_POLISH} "krelvashimon.ini: przykładowe ustawienia, każde z objaśnieniem"
LangString shortcut_every_user ${LANG_POLISH} "W menu Start każdego użytkownika: krelvashimon settings"
LangString shortcut_this_user ${LANG_POLISH} "W twoim menu Start: krelvashimon settings (tylko dla ciebie: możesz zmieniać ten folder)"
; $1 is settings_kept or settings_sample, $2 one of the shortcut lines.
LangString summary ${LANG_POLISH} "W $INSTDIR\components:$\r$\n      krelvashimon.dll, składnik$\r$\n$\r$\nW $INSTDIR:$\r$\n      krelvashimon-settings.exe, okno ustawień$\r$\n      languages\*.dll, języki okna ustawień$\r$\n      krelvashimon-host.exe, który sprawdza i zmienia ustawienia$\r$\n      krelvashimon-README.txt i krelvashimon-LICENSE.txt$\r$\n      $1$\r$\n      ${UNINSTALLER}$\r$\n$\r$\n$2$\r$\n$\r$\nZamknij odtwarzacz, zanim przejdziesz dalej."

; In the log: what became of a kept krelvashimon.ini that users without
; administrator rights could change.
LangString settings_renewed_done ${LANG_POLISH} "Użytkownicy bez uprawnień administratora mogli zmieniać plik krelvashimon.ini: zapisano go ponownie jako nowy plik z tymi samymi ustawieniami."
LangString settings_not_renewed ${LANG_POLISH} "Użytkownicy bez uprawnień administratora mogli zmieniać plik krelvashimon.ini i nie udało się zapisać go ponownie jako nowego pliku."
LangString settings_not_plain ${LANG_POLISH} "Plik krelvashimon.ini był łączem lub drugą nazwą innego pliku, które użytkownicy bez uprawnień administratora mogli zmieniać: usunięto go, a jego miejsce zajmują przykładowe ustawienia."

; The finish page.
LangString open_settings ${LANG_POLISH} "Otwórz teraz okno ustawień"

; The uninstaller's components.
LangString un_settings_section ${LANG_POLISH} "Usuń moje ustawienia"
LangString un_main_description ${LANG_POLISH} "Składnik, okno ustawień wraz z jego językami, program krelvashimon-host, notatki i skrót w menu Start."
LangString un_settings_description ${LANG_POLISH} "Usuwa także plik krelvashimon.ini. Jeśli pole pozostanie niezaznaczone, twoje ustawienia zostaną zachowane na potrzeby późniejszej instalacji."
