<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>AccentPickerDialog</name>
    <message>
        <source>Custom accent</source>
        <translation>Własny kolor akcentu</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Kolor akcentu</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Odcień</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Nasycenie</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Jasność</translation>
    </message>
    <message>
        <source>Colour code (hex)</source>
        <translation>Kod koloru (hex)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Use colour</source>
        <translation>Użyj koloru</translation>
    </message>
</context>
<context>
    <name>AccentTheme</name>
    <message>
        <source>Ocean</source>
        <translation>Ocean</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Fioletowy</translation>
    </message>
    <message>
        <source>Forest</source>
        <translation>Leśny</translation>
    </message>
    <message>
        <source>Crimson</source>
        <translation>Karmazynowy</translation>
    </message>
    <message>
        <source>Sunset</source>
        <translation>Zachód słońca</translation>
    </message>
    <message>
        <source>Graphite</source>
        <translation>Grafitowy</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Złoty</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Własny</translation>
    </message>
</context>
<context>
    <name>AccountButton</name>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
</context>
<context>
    <name>AccountSheet</name>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>Tollo sample school</source>
        <translation>Przykładowa szkoła Tollo</translation>
    </message>
    <message>
        <source>School</source>
        <translation>Szkoła</translation>
    </message>
    <message>
        <source>Refresh school information</source>
        <translation>Odśwież dane szkolne</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencje</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Exit demo</source>
        <translation>Zakończ demo</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Wyloguj się</translation>
    </message>
</context>
<context>
    <name>AiProvider</name>
    <message>
        <source>Anthropic Console, API keys</source>
        <translation>Anthropic Console, API keys</translation>
    </message>
    <message>
        <source>OpenAI Platform, API keys</source>
        <translation>OpenAI Platform, API keys</translation>
    </message>
    <message>
        <source>Google AI Studio, Get API key (free)</source>
        <translation>Google AI Studio, Get API key (bezpłatnie)</translation>
    </message>
    <message>
        <source>Smarter · still cheap</source>
        <translation>Mądrzejszy · nadal tani</translation>
    </message>
    <message>
        <source>Fastest &amp; cheapest</source>
        <translation>Najszybszy i najtańszy</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>Na tym komputerze</translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>%1 returned something unexpected.</source>
        <translation>%1 zwrócił nieoczekiwaną odpowiedź.</translation>
    </message>
    <message>
        <source>You&apos;re not signed in.</source>
        <translation>Najpierw się zaloguj.</translation>
    </message>
    <message>
        <source>Your %1 session expired. Please sign in again.</source>
        <translation>Sesja %1 wygasła. Zaloguj się ponownie.</translation>
    </message>
    <message>
        <source>%1 does not allow this action for your account.</source>
        <translation>%1 nie zezwala na tę operację dla Twojego konta.</translation>
    </message>
    <message>
        <source>You&apos;re offline. Tollo can&apos;t reach %1 until you&apos;re back on Wi‑Fi or mobile data. Anything already saved stays available.</source>
        <translation>Jesteś offline. Tollo nie połączy się z %1, dopóki nie wrócisz do Wi‑Fi lub danych komórkowych. To, co już zapisane, pozostaje dostępne.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t answering properly right now. This usually means the school system is down; try again later.</source>
        <translation>%1 w tej chwili nie odpowiada prawidłowo. Zwykle oznacza to awarię systemu szkolnego; spróbuj później.</translation>
    </message>
    <message>
        <source>Updated just now</source>
        <translation>Zaktualizowano przed chwilą</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <translation>Zaktualizowano %1</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Ocena</translation>
    </message>
    <message>
        <source>Tollo couldn&apos;t save the downloaded information on this computer, so nothing was updated. Check that the disk has free space, then try again.</source>
        <translation>Tollo nie mogło zapisać pobranych informacji na tym komputerze, więc nic nie zostało zaktualizowane. Sprawdź, czy na dysku jest wolne miejsce, i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Something went wrong. Please try again.</source>
        <translation>Coś poszło nie tak. Spróbuj ponownie.</translation>
    </message>
</context>
<context>
    <name>CalendarExport</name>
    <message>
        <source>Teacher: %1</source>
        <translation>Nauczyciel: %1</translation>
    </message>
    <message>
        <source>Topic: %1</source>
        <translation>Temat: %1</translation>
    </message>
    <message>
        <source>Due: %1</source>
        <translation>Termin: %1</translation>
    </message>
</context>
<context>
    <name>CalendarFeed</name>
    <message>
        <source>School timetable</source>
        <translation>Plan lekcji ze szkoły</translation>
    </message>
</context>
<context>
    <name>CalendarFeedDialog</name>
    <message>
        <source>Keep a calendar file up to date</source>
        <translation>Aktualizuj plik kalendarza na bieżąco</translation>
    </message>
    <message>
        <source>After every refresh that changes something, Tollo rewrites this file: this week and the next three with their exams, and your open deadlines. A calendar that subscribes to it follows every change, with nothing to import again.</source>
        <translation>Po każdym odświeżeniu, które coś zmienia, Tollo zapisuje ten plik od nowa: ten tydzień i trzy kolejne ze sprawdzianami oraz Twoje otwarte terminy. Kalendarz, który go subskrybuje, nadąża za każdą zmianą i nie trzeba niczego importować ponownie.</translation>
    </message>
    <message>
        <source>Sign in with your school account to turn this on.</source>
        <translation>Zaloguj się kontem szkolnym, aby to włączyć.</translation>
    </message>
    <message>
        <source>Address of the calendar file</source>
        <translation>Adres pliku kalendarza</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Skopiowano</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Add to the desktop&apos;s calendar</source>
        <translation>Dodaj do kalendarza pulpitu</translation>
    </message>
    <message>
        <source>GNOME Calendar and Evolution show it with no further step.</source>
        <translation>Kalendarz GNOME i Evolution pokażą go bez dalszych kroków.</translation>
    </message>
    <message>
        <source>In your calendar</source>
        <translation>W Twoim kalendarzu</translation>
    </message>
    <message>
        <source>GNOME Calendar and Evolution: turn on “Add to the desktop&apos;s calendar” above. Or, in Evolution, choose File ▸ New ▸ Calendar, type “On This Computer”, tick “Use an existing iCalendar (ics) file” and choose this file.</source>
        <translation>Kalendarz GNOME i Evolution: włącz powyżej „Dodaj do kalendarza pulpitu”. Albo w Evolution wybierz Plik ▸ Nowy ▸ Kalendarz, typ „Na tym komputerze”, zaznacz „Użyj istniejącego pliku iCalendar (ics)” i wskaż ten plik.</translation>
    </message>
    <message>
        <source>Thunderbird: choose New Calendar ▸ On the Network, paste the address as its location and pick iCalendar (ICS).</source>
        <translation>Thunderbird: wybierz Nowy kalendarz ▸ W sieci, wklej adres jako jego położenie i wybierz iCalendar (ICS).</translation>
    </message>
    <message>
        <source>KOrganizer: choose Add Calendar ▸ iCal Calendar File, pick this file and keep it read-only.</source>
        <translation>KOrganizer: wybierz Dodaj kalendarz ▸ Plik kalendarza iCal, wskaż ten plik i zostaw go tylko do odczytu.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
</context>
<context>
    <name>CalendarFeedModel</name>
    <message>
        <source>Couldn&apos;t write the calendar file: %1</source>
        <translation>Nie udało się zapisać pliku kalendarza: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t add it to the desktop&apos;s calendar: %1</source>
        <translation>Nie udało się dodać go do kalendarza pulpitu: %1</translation>
    </message>
</context>
<context>
    <name>ChatHistory</name>
    <message>
        <source>New chat</source>
        <translation>Nowa rozmowa</translation>
    </message>
    <message>
        <source>Search chats</source>
        <translation>Szukaj rozmów</translation>
    </message>
    <message>
        <source>Recent chats</source>
        <translation>Ostatnie rozmowy</translation>
    </message>
    <message>
        <source>Rename chat</source>
        <translation>Zmień nazwę rozmowy</translation>
    </message>
    <message>
        <source>Delete chat</source>
        <translation>Usuń rozmowę</translation>
    </message>
    <message>
        <source>No chats yet</source>
        <translation>Nie ma jeszcze rozmów</translation>
    </message>
    <message>
        <source>Tutor settings</source>
        <translation>Ustawienia korepetytora</translation>
    </message>
    <message>
        <source>Chat name</source>
        <translation>Nazwa rozmowy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Zmień nazwę</translation>
    </message>
    <message>
        <source>Deleted “%1”</source>
        <translation>Usunięto „%1”</translation>
    </message>
</context>
<context>
    <name>ChatSession</name>
    <message>
        <source>Couldn&apos;t read the AI response.</source>
        <translation>Nie udało się odczytać odpowiedzi AI.</translation>
    </message>
    <message>
        <source>The web search did not finish. Try again; this answer has not been saved.</source>
        <translation>Wyszukiwanie nie zostało ukończone. Spróbuj ponownie; odpowiedź nie została zapisana.</translation>
    </message>
    <message>
        <source>The search returned no cited sources. Try a more specific question.</source>
        <translation>Wyszukiwanie nie zwróciło cytowanych źródeł. Doprecyzuj pytanie.</translation>
    </message>
    <message>
        <source>No API key set. Add one in AI Tutor settings.</source>
        <translation>Brak klucza API. Dodaj go w ustawieniach korepetytora AI.</translation>
    </message>
    <message>
        <source>The API key was rejected (%1). Check it in settings.</source>
        <translation>Klucz API został odrzucony (%1). Sprawdź go w ustawieniach.</translation>
    </message>
    <message>
        <source>The AI provider reported a billing problem with this API key (402). Check the account&apos;s plan or credit.</source>
        <translation>Dostawca AI zgłosił problem z płatnościami dla tego klucza API (402). Sprawdź plan lub środki na koncie.</translation>
    </message>
    <message>
        <source>The AI provider doesn&apos;t offer the selected model to this API key (404). Choose another model in Tutor settings.</source>
        <translation>Dostawca AI nie udostępnia wybranego modelu dla tego klucza API (404). Wybierz inny model w ustawieniach Tutora.</translation>
    </message>
    <message>
        <source>This request is too large for the AI provider (413). Remove an attachment or start a new chat.</source>
        <translation>To zapytanie jest za duże dla dostawcy AI (413). Usuń załącznik albo zacznij nowy czat.</translation>
    </message>
    <message>
        <source>The AI provider is getting too many requests from this key right now (429). Wait a minute, then try again.</source>
        <translation>Dostawca AI dostaje teraz zbyt wiele zapytań z tego klucza (429). Odczekaj minutę i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The AI provider is busy or unavailable right now (%1). Try again in a moment.</source>
        <translation>Dostawca AI jest teraz przeciążony lub niedostępny (%1). Spróbuj ponownie za chwilę.</translation>
    </message>
    <message>
        <source>The AI provider couldn&apos;t process this request (%1): %2</source>
        <translation>Dostawca AI nie mógł przetworzyć tego zapytania (%1): %2</translation>
    </message>
    <message>
        <source>The AI provider couldn&apos;t process this request (%1).</source>
        <translation>Dostawca AI nie mógł przetworzyć tego zapytania (%1).</translation>
    </message>
    <message>
        <source>The AI provider declined to answer this. Try asking in a different way.</source>
        <translation>Dostawca AI odmówił odpowiedzi na to pytanie. Spróbuj zapytać inaczej.</translation>
    </message>
    <message>
        <source>The answer was cut off at the length limit before it was complete. Try again, or ask for something shorter.</source>
        <translation>Odpowiedź została ucięta na limicie długości, zanim była gotowa. Spróbuj ponownie albo poproś o coś krótszego.</translation>
    </message>
    <message>
        <source>You&apos;re offline. Connect to Wi‑Fi or mobile data, then try again.</source>
        <translation>Jesteś offline. Połącz się z Wi‑Fi lub danymi komórkowymi i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The AI provider took too long to answer. Try again, or ask for a shorter answer.</source>
        <translation>Dostawca AI odpowiadał zbyt długo. Spróbuj ponownie albo poproś o krótszą odpowiedź.</translation>
    </message>
    <message>
        <source>Web search uses a text question. Remove the attachments and ask again.</source>
        <translation>Wyszukiwanie w internecie korzysta z pytania tekstowego. Usuń załączniki i zapytaj ponownie.</translation>
    </message>
    <message>
        <source>This answer needs a web search, which isn&apos;t available for this message. Turn on Automatic web search in Tutor settings and ask again with a text-only question.</source>
        <translation>Ta odpowiedź wymaga wyszukiwania w internecie, które nie jest dostępne dla tej wiadomości. Włącz automatyczne wyszukiwanie w ustawieniach korepetytora i zapytaj ponownie samym tekstem.</translation>
    </message>
    <message>
        <source>No model chosen. Choose one in Tutor settings.</source>
        <translation>Nie wybrano modelu. Wybierz go w ustawieniach korepetytora.</translation>
    </message>
    <message>
        <source>The tutor on this computer can&apos;t search the web. Ask without a web search, or choose a cloud provider in Tutor settings.</source>
        <translation>Korepetytor działający na tym komputerze nie przeszukuje internetu. Zapytaj bez wyszukiwania albo wybierz dostawcę w chmurze w ustawieniach korepetytora.</translation>
    </message>
    <message>
        <source>Nothing answers at %1. Start the program that runs your models, then try again.</source>
        <translation>Pod adresem %1 nic nie odpowiada. Uruchom program, w którym działają Twoje modele, i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The model server couldn&apos;t find the model or the address (404): %1</source>
        <translation>Serwer modeli nie znalazł modelu albo adresu (404): %1</translation>
    </message>
    <message>
        <source>The model server couldn&apos;t find the model or the address (404). Choose a model it holds in Tutor settings, and check the address.</source>
        <translation>Serwer modeli nie znalazł modelu albo adresu (404). Wybierz w ustawieniach korepetytora model, który ma na serwerze, i sprawdź adres.</translation>
    </message>
    <message>
        <source>The model server reported an error (%1): %2</source>
        <translation>Serwer modeli zgłosił błąd (%1): %2</translation>
    </message>
    <message>
        <source>The model server reported an error (%1). Check the program that runs your models.</source>
        <translation>Serwer modeli zgłosił błąd (%1). Sprawdź program, w którym działają Twoje modele.</translation>
    </message>
    <message>
        <source>The program that runs your models stopped in the middle of the answer. It may have run out of memory: try a smaller model, or start the program again.</source>
        <translation>Program, w którym działają Twoje modele, zatrzymał się w trakcie odpowiedzi. Mogło zabraknąć mu pamięci: spróbuj mniejszego modelu albo uruchom program ponownie.</translation>
    </message>
</context>
<context>
    <name>ChatView</name>
    <message>
        <source>This file is larger than 20 MB.</source>
        <translation>Ten plik jest większy niż 20 MB.</translation>
    </message>
    <message>
        <source>Tollo can attach photos, PDFs and text files.</source>
        <translation>Tollo może dołączać zdjęcia, pliki PDF i pliki tekstowe.</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Rozmowa</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Skopiowano</translation>
    </message>
    <message>
        <source>Searching the web…</source>
        <translation>Przeszukiwanie internetu…</translation>
    </message>
    <message>
        <source>Thinking</source>
        <translation>Myślę</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Spróbuj ponownie</translation>
    </message>
    <message>
        <source>Connect AI to continue</source>
        <translation>Połącz z AI, aby kontynuować</translation>
    </message>
    <message>
        <source>What are we working on, %1?</source>
        <translation>Nad czym pracujemy, %1?</translation>
    </message>
    <message>
        <source>What are we working on?</source>
        <translation>Nad czym pracujemy?</translation>
    </message>
    <message>
        <source>In the demo the tutor gives sample replies written for the sample school. Nothing is sent anywhere. Add your own key in Tutor settings to talk to a real model.</source>
        <translation>W demo korepetytor daje przykładowe odpowiedzi napisane dla przykładowej szkoły. Nic nie jest nigdzie wysyłane. Dodaj własny klucz w ustawieniach korepetytora, aby rozmawiać z prawdziwym modelem.</translation>
    </message>
    <message>
        <source>Sends this to your tutor</source>
        <translation>Wysyła to do korepetytora</translation>
    </message>
    <message>
        <source>Your AI study tutor</source>
        <translation>Twój korepetytor AI</translation>
    </message>
    <message>
        <source>Add your own key for Gemini, Claude or ChatGPT in Tutor settings to start.</source>
        <translation>Aby zacząć, dodaj własny klucz do Gemini, Claude lub ChatGPT w ustawieniach korepetytora.</translation>
    </message>
    <message>
        <source>AI study help is optional. Review your provider and privacy settings before connecting. Cloud providers receive your questions and the school context included with them.</source>
        <translation>Pomoc AI w nauce jest opcjonalna. Przed połączeniem sprawdź dostawcę i ustawienia prywatności. Dostawcy usług w chmurze otrzymują Twoje pytania wraz z dołączonymi informacjami szkolnymi.</translation>
    </message>
    <message>
        <source>Tutor settings</source>
        <translation>Ustawienia korepetytora</translation>
    </message>
    <message>
        <source>Export conversation…</source>
        <translation>Eksportuj rozmowę…</translation>
    </message>
    <message>
        <source>This chat as a Markdown file: your questions, the answers as they stand, their sources as links and your files by name.</source>
        <translation>Ta rozmowa jako plik Markdown: Twoje pytania, odpowiedzi w oryginalnej postaci, ich źródła jako linki i nazwy Twoich plików.</translation>
    </message>
    <message>
        <source>The model may still be loading. On this computer that can take a few minutes.</source>
        <translation>Model może się jeszcze wczytywać. Na tym komputerze może to potrwać kilka minut.</translation>
    </message>
</context>
<context>
    <name>Composer</name>
    <message>
        <source>Hints first is on</source>
        <translation>Najpierw podpowiedzi: włączone</translation>
    </message>
    <message>
        <source>Hints first</source>
        <translation>Najpierw podpowiedzi</translation>
    </message>
    <message>
        <source>The tutor guides you with hints and questions before giving answers.</source>
        <translation>Korepetytor naprowadza Cię podpowiedziami i pytaniami, zanim poda odpowiedź.</translation>
    </message>
    <message>
        <source>Turn off Hints first</source>
        <translation>Wyłącz „Najpierw podpowiedzi”</translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation>Usuń zdjęcie</translation>
    </message>
    <message>
        <source>Remove attachment</source>
        <translation>Usuń załącznik</translation>
    </message>
    <message>
        <source>Ask your tutor</source>
        <translation>Zapytaj korepetytora</translation>
    </message>
    <message>
        <source>Add attachment</source>
        <translation>Dodaj załącznik</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Zdjęcia</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Pliki</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zatrzymaj</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>Wyślij wiadomość</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>ConversationExport</name>
    <message>
        <source>New chat</source>
        <translation>Nowa rozmowa</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Ty</translation>
    </message>
    <message>
        <source>Tutor</source>
        <translation>Korepetytor</translation>
    </message>
    <message>
        <source>Attachments:</source>
        <translation>Załączniki:</translation>
    </message>
    <message>
        <source>Sources:</source>
        <translation>Źródła:</translation>
    </message>
</context>
<context>
    <name>DeadlineRow</name>
    <message>
        <source>Archived</source>
        <translation>Zarchiwizowane</translation>
    </message>
    <message>
        <source>Submitted</source>
        <translation>Oddane</translation>
    </message>
    <message>
        <source>Awaiting submission</source>
        <translation>Czeka na oddanie</translation>
    </message>
    <message>
        <source>Submitted %1</source>
        <translation>Oddano %1</translation>
    </message>
    <message>
        <source>extended</source>
        <translation>przedłużony termin</translation>
    </message>
</context>
<context>
    <name>DeadlinesSection</name>
    <message>
        <source>Deadlines</source>
        <translation>Terminy</translation>
    </message>
    <message>
        <source>Show overdue homework</source>
        <translation>Pokazuj zaległe zadania</translation>
    </message>
    <message>
        <source>Checking homework…</source>
        <translation>Sprawdzanie zadań…</translation>
    </message>
    <message>
        <source>Refresh to check your deadlines.</source>
        <translation>Odśwież, aby sprawdzić terminy.</translation>
    </message>
    <message>
        <source>Nothing due</source>
        <translation>Nic do oddania</translation>
    </message>
    <message>
        <source>All homework</source>
        <translation>Wszystkie zadania</translation>
    </message>
</context>
<context>
    <name>DemoTutor</name>
    <message>
        <source>Mon</source>
        <translation>pon.</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>wt.</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>śr.</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>czw.</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>pt.</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sob.</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>niedz.</translation>
    </message>
    <message>
        <source>Review the formulas, then 10 practice questions</source>
        <translation>Powtórz wzory, potem 10 zadań</translation>
    </message>
    <message>
        <source>Plan the paragraphs and pick two quotes</source>
        <translation>Plan akapitów i dwa cytaty</translation>
    </message>
    <message>
        <source>Write up the measurements, then the conclusion</source>
        <translation>Opisz pomiary i dopisz wnioski</translation>
    </message>
    <message>
        <source>Read first, then answer 1 to 5</source>
        <translation>Przeczytaj, potem odpowiedzi 1 do 5</translation>
    </message>
    <message>
        <source>Start with the easiest part</source>
        <translation>Zacznij od najprostszej części</translation>
    </message>
    <message>
        <source>Here&apos;s a plan for what&apos;s due next in your sample week. This is a sample reply from the demo, so it&apos;s the same whatever you ask.</source>
        <translation>Oto plan na najbliższe terminy w przykładowym tygodniu. To przykładowa odpowiedź z demo, więc jest taka sama bez względu na pytanie.</translation>
    </message>
    <message>
        <source>| Due | Subject | First step |</source>
        <translation>| Termin | Przedmiot | Pierwszy krok |</translation>
    </message>
    <message>
        <source>Test: </source>
        <translation>Sprawdzian: </translation>
    </message>
    <message>
        <source>**Today:** start with the work due soonest, then spend 20 minutes on the next one.</source>
        <translation>**Dzisiaj:** zacznij od zadania z najbliższym terminem, a potem poświęć 20 minut na kolejne.</translation>
    </message>
    <message>
        <source>- Short sessions of 25 minutes work well, with a break between them.</source>
        <translation>- Krótkie sesje po 25 minut z przerwą między nimi sprawdzają się najlepiej.</translation>
    </message>
    <message>
        <source>- Ask me about any of these and I will walk you through it step by step.</source>
        <translation>- Zapytaj mnie o dowolne z tych zadań, a przeprowadzę Cię przez nie krok po kroku.</translation>
    </message>
    <message>
        <source>This is a sample reply from the demo, so it is the same whatever you ask. A real tutor with your own key searches the web for your question and cites its sources like this.</source>
        <translation>To przykładowa odpowiedź z demo, więc jest taka sama bez względu na pytanie. Prawdziwy korepetytor z Twoim kluczem szuka w internecie i podaje źródła, tak jak tutaj.</translation>
    </message>
    <message>
        <source>Mount Everest is 8,848.86 m tall, the height Nepal and China announced together in December 2020.</source>
        <translation>Mount Everest ma 8848,86 m wysokości; taką wysokość Nepal i Chiny ogłosiły wspólnie w grudniu 2020 roku.</translation>
    </message>
    <message>
        <source>It stands on the border between Nepal and the Tibet region of China, in the Mahalangur Himal range of the Himalayas.</source>
        <translation>Szczyt leży na granicy Nepalu i Tybetu w Chinach, w paśmie Mahalangur Himal w Himalajach.</translation>
    </message>
</context>
<context>
    <name>EventCard</name>
    <message>
        <source>Show timetable details</source>
        <translation>Pokaż szczegóły zajęć</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>Egzamin</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Odwołana</translation>
    </message>
</context>
<context>
    <name>ExamCard</name>
    <message>
        <source>Next exam · %1</source>
        <translation>Następny sprawdzian · %1</translation>
    </message>
    <message>
        <source>Next exam</source>
        <translation>Następny sprawdzian</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>Replace “%1”?</source>
        <translation>Zastąpić „%1”?</translation>
    </message>
    <message>
        <source>There is already a file of this name in %1. Replacing it overwrites what it holds.</source>
        <translation>W folderze %1 jest już plik o tej nazwie. Zastąpienie go nadpisze jego zawartość.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Zastąp</translation>
    </message>
</context>
<context>
    <name>FinishingCover</name>
    <message>
        <source>Signing you in</source>
        <translation>Logowanie</translation>
    </message>
    <message>
        <source>Connecting Tollo to your school session.</source>
        <translation>Łączenie aplikacji Tollo z Twoją sesją szkolną.</translation>
    </message>
    <message>
        <source>Return to sign-in page</source>
        <translation>Wróć do strony logowania</translation>
    </message>
</context>
<context>
    <name>Fmt</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Jutro</translation>
    </message>
    <message>
        <source>No deadline</source>
        <translation>Bez terminu</translation>
    </message>
    <message>
        <source>Today %1</source>
        <translation>Dzisiaj %1</translation>
    </message>
    <message>
        <source>Tomorrow %1</source>
        <translation>Jutro %1</translation>
    </message>
    <message>
        <source>Yesterday %1</source>
        <translation>Wczoraj %1</translation>
    </message>
    <message>
        <source>in %1 h</source>
        <translation>za %1 h</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>za %1 min</translation>
    </message>
    <message>
        <source>Room %1</source>
        <translation>Sala %1</translation>
    </message>
    <message>
        <source>Ends in %1</source>
        <translation>Kończy się za %1</translation>
    </message>
    <message>
        <source>Back in %1</source>
        <translation>Powrót za %1</translation>
    </message>
    <message>
        <source>Starts in %1</source>
        <translation>Zaczyna się za %1</translation>
    </message>
    <message>
        <source>Ends at %1 · in %2</source>
        <translation>Kończy się o %1 · za %2</translation>
    </message>
    <message>
        <source>Back at %1 · in %2</source>
        <translation>Powrót o %1 · za %2</translation>
    </message>
    <message>
        <source>Starts at %1 · in %2</source>
        <translation>Zaczyna się o %1 · za %2</translation>
    </message>
</context>
<context>
    <name>GoalSummary</name>
    <message>
        <source>Progress toward your target</source>
        <translation>Postęp w kierunku celu</translation>
    </message>
    <message>
        <source>Fewer marks</source>
        <translation>Mniej ocen</translation>
    </message>
    <message>
        <source>More marks</source>
        <translation>Więcej ocen</translation>
    </message>
    <message>
        <source>Target reached: you&apos;re at %1.</source>
        <translation>Cel osiągnięty: masz %1.</translation>
    </message>
    <message>
        <source>To reach your target of %1, you need %2 or better on your next mark.</source>
        <translation>Aby osiągnąć cel %1, następna ocena musi wynosić %2 lub lepiej.</translation>
    </message>
    <message>
        <source>To reach your target of %1, you need an average of %2 or better over your next %3 marks.</source>
        <translation>Aby osiągnąć cel %1, potrzebujesz średniej %2 lub lepszej z kolejnych %3 ocen.</translation>
    </message>
    <message>
        <source>Your target of %1 is out of reach now: your average can&apos;t get there however well your next marks go.</source>
        <translation>Cel %1 jest teraz poza zasięgiem: średnia go nie osiągnie, nawet przy najlepszych kolejnych ocenach.</translation>
    </message>
    <message>
        <source>Your next mark alone can&apos;t get you there: even 9 only brings you to %1.</source>
        <translation>Sama następna ocena nie wystarczy: nawet 9 da ci tylko %1.</translation>
    </message>
    <message>
        <source>Over your next %1 marks it&apos;s out of reach: even 9 every time only brings you to %2.</source>
        <translation>W kolejnych %1 ocenach cel jest nieosiągalny: nawet same 9 dadzą ci tylko %2.</translation>
    </message>
    <message>
        <source>Next marks: %1</source>
        <translation>Kolejne oceny: %1</translation>
    </message>
    <message numerus="yes">
        <source>It would take %n marks of 9 in a row.</source>
        <translation>
            <numerusform>Trzeba by zdobyć %n ocenę 9 z rzędu.</numerusform>
            <numerusform>Trzeba by zdobyć %n oceny 9 z rzędu.</numerusform>
            <numerusform>Trzeba by zdobyć %n ocen 9 z rzędu.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GradeRow</name>
    <message>
        <source>No grade yet</source>
        <translation>Brak oceny</translation>
    </message>
    <message>
        <source>Grade: %1</source>
        <translation>Ocena: %1</translation>
    </message>
</context>
<context>
    <name>GradesScreen</name>
    <message>
        <source>Grades</source>
        <translation>Oceny</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wczytywanie</translation>
    </message>
    <message>
        <source>Couldn&apos;t load your grades</source>
        <translation>Nie udało się wczytać ocen</translation>
    </message>
    <message>
        <source>No grades yet</source>
        <translation>Brak ocen</translation>
    </message>
    <message>
        <source>Grades appear here as teachers post them.</source>
        <translation>Oceny pojawią się tu, gdy nauczyciele je wystawią.</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Brak wyników</translation>
    </message>
    <message>
        <source>Subjects</source>
        <translation>Przedmioty</translation>
    </message>
    <message>
        <source>%1: an %2 on the next assessment reaches your %3</source>
        <translation>%1: ocena %2 z następnej pracy pozwoli osiągnąć cel %3</translation>
    </message>
    <message>
        <source>%1: a %2 on the next assessment reaches your %3</source>
        <translation>%1: ocena %2 z następnej pracy pozwoli osiągnąć cel %3</translation>
    </message>
    <message>
        <source>%1 of 9</source>
        <translation>%1 z 9</translation>
    </message>
    <message>
        <source>Overall average %1 of 9</source>
        <translation>Średnia ogólna %1 z 9</translation>
    </message>
    <message>
        <source>Strongest: %1 %2 of 9</source>
        <translation>Najmocniejszy: %1 %2 z 9</translation>
    </message>
    <message>
        <source>Most to gain: %1 %2 of 9</source>
        <translation>Najwięcej do zyskania: %1 %2 z 9</translation>
    </message>
    <message>
        <source>Search grades</source>
        <translation>Szukaj w ocenach</translation>
    </message>
</context>
<context>
    <name>Hero</name>
    <message>
        <source>of 9</source>
        <translation>z 9</translation>
    </message>
    <message>
        <source>Overall average out of 9</source>
        <translation>Średnia ogólna w skali do 9</translation>
    </message>
</context>
<context>
    <name>HomeworkDetail</name>
    <message>
        <source>Something went wrong. Please try again.</source>
        <translation>Coś poszło nie tak. Spróbuj ponownie.</translation>
    </message>
    <message>
        <source>No description provided.</source>
        <translation>Brak opisu.</translation>
    </message>
    <message>
        <source>Instructions are unavailable right now.</source>
        <translation>Instrukcje są teraz niedostępne.</translation>
    </message>
    <message>
        <source>Extended to %1</source>
        <translation>Termin przedłużony do %1</translation>
    </message>
    <message>
        <source>School status: %1</source>
        <translation>Status w szkole: %1</translation>
    </message>
    <message>
        <source>First submitted: %1</source>
        <translation>Pierwsze oddanie: %1</translation>
    </message>
    <message>
        <source>Open submission in ESKRA</source>
        <translation>Otwórz oddawanie zadania w ESKRA</translation>
    </message>
    <message>
        <source>Open in ESKRA</source>
        <translation>Otwórz w ESKRA</translation>
    </message>
    <message>
        <source>Only your school&apos;s status counts as handed in. Mark finished only ticks it off in Tollo.</source>
        <translation>Za oddaną pracę liczy się tylko status w szkole. „Oznacz jako ukończone” tylko odhacza ją w Tollo.</translation>
    </message>
    <message>
        <source>Only your school&apos;s status counts as handed in. Mark finished only ticks it off in Tollo. Your school may collect work another way.</source>
        <translation>Za oddaną pracę liczy się tylko status w szkole. „Oznacz jako ukończone” tylko odhacza ją w Tollo. Szkoła może zbierać prace w inny sposób.</translation>
    </message>
</context>
<context>
    <name>HomeworkDetailBody</name>
    <message>
        <source>Finished</source>
        <translation>Ukończone</translation>
    </message>
    <message>
        <source>Mark finished</source>
        <translation>Oznacz jako ukończone</translation>
    </message>
    <message>
        <source>Hand in</source>
        <translation>Oddaj pracę</translation>
    </message>
    <message>
        <source>Homework</source>
        <translation>Zadania</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Instrukcje</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Spróbuj ponownie</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wczytywanie</translation>
    </message>
    <message>
        <source>Teacher feedback</source>
        <translation>Komentarz nauczyciela</translation>
    </message>
    <message>
        <source>Your saved answer</source>
        <translation>Twoja zapisana odpowiedź</translation>
    </message>
    <message>
        <source>Your answer as saved in ESKRA.</source>
        <translation>Twoja odpowiedź zapisana w ESKRA.</translation>
    </message>
    <message>
        <source>Ask tutor</source>
        <translation>Zapytaj korepetytora</translation>
    </message>
    <message>
        <source>Study help</source>
        <translation>Pomoc w nauce</translation>
    </message>
    <message>
        <source>Open Tutor settings</source>
        <translation>Otwórz ustawienia korepetytora</translation>
    </message>
</context>
<context>
    <name>HomeworkRow</name>
    <message>
        <source>Unstar</source>
        <translation>Usuń wyróżnienie</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Wyróżnij</translation>
    </message>
    <message>
        <source>Mark unfinished</source>
        <translation>Oznacz jako nieukończone</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Ukończone</translation>
    </message>
    <message>
        <source>Starred</source>
        <translation>Wyróżnione</translation>
    </message>
</context>
<context>
    <name>HomeworkRules</name>
    <message>
        <source>Past deadline</source>
        <translation>Po terminie</translation>
    </message>
    <message>
        <source>Past deadline · %1</source>
        <translation>Po terminie · %1</translation>
    </message>
    <message>
        <source>Overdue · %1</source>
        <translation>Zaległe · %1</translation>
    </message>
    <message>
        <source>Due today %1</source>
        <translation>Termin: dzisiaj %1</translation>
    </message>
    <message>
        <source>Due tomorrow %1</source>
        <translation>Termin: jutro %1</translation>
    </message>
    <message>
        <source>Due %1</source>
        <translation>Termin: %1</translation>
    </message>
    <message>
        <source>Handed in · %1</source>
        <translation>Oddano · %1</translation>
    </message>
    <message>
        <source>Handed in</source>
        <translation>Oddane</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Zaległe</translation>
    </message>
    <message>
        <source>Not handed in yet</source>
        <translation>Jeszcze nie oddano</translation>
    </message>
    <message>
        <source>Not handed in through ESKRA</source>
        <translation>Nie oddano przez ESKRA</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Zarchiwizowane</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>W tym tygodniu</translation>
    </message>
    <message>
        <source>Next week</source>
        <translation>W przyszłym tygodniu</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Później</translation>
    </message>
    <message>
        <source>No deadline</source>
        <translation>Bez terminu</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Sprawdzian</translation>
    </message>
    <message>
        <source>Homework</source>
        <translation>Praca domowa</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Zadanie</translation>
    </message>
</context>
<context>
    <name>HomeworkScreen</name>
    <message>
        <source>Homework</source>
        <translation>Zadania</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opcje</translation>
    </message>
    <message>
        <source>Past homework</source>
        <translation>Wcześniejsze zadania</translation>
    </message>
    <message>
        <source>Search homework</source>
        <translation>Szukaj zadań</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wczytywanie</translation>
    </message>
    <message>
        <source>Couldn&apos;t load your homework</source>
        <translation>Nie udało się wczytać zadań</translation>
    </message>
    <message>
        <source>Tollo hasn&apos;t reached your school yet, so it can&apos;t tell you what&apos;s due.</source>
        <translation>Tollo nie połączył się jeszcze ze szkołą, więc nie wie, co jest zadane.</translation>
    </message>
    <message>
        <source>No homework</source>
        <translation>Brak zadań</translation>
    </message>
    <message>
        <source>You&apos;re all clear.</source>
        <translation>Nie masz zadań do zrobienia.</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Brak wyników</translation>
    </message>
    <message>
        <source>No homework in this view</source>
        <translation>Brak zadań w tym widoku</translation>
    </message>
    <message>
        <source>Select an assignment</source>
        <translation>Wybierz zadanie</translation>
    </message>
    <message>
        <source>Choose homework to see its instructions, feedback and submission status.</source>
        <translation>Wybierz zadanie, aby zobaczyć instrukcje, komentarz nauczyciela i status oddania.</translation>
    </message>
    <message>
        <source>Mark unfinished</source>
        <translation>Oznacz jako nieukończone</translation>
    </message>
    <message>
        <source>Mark finished</source>
        <translation>Oznacz jako ukończone</translation>
    </message>
    <message>
        <source>Unstar</source>
        <translation>Usuń wyróżnienie</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Wyróżnij</translation>
    </message>
    <message>
        <source>Show overdue homework</source>
        <translation>Pokazuj zaległe zadania</translation>
    </message>
    <message>
        <source>Show past-deadline homework</source>
        <translation>Pokazuj zadania po terminie</translation>
    </message>
    <message>
        <source>Starred</source>
        <translation>Wyróżnione</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Zaległe</translation>
    </message>
    <message>
        <source>Finished in Tollo</source>
        <translation>Ukończone w Tollo</translation>
    </message>
    <message>
        <source>Ticked off in Tollo, not yet recorded as handed in by your school.</source>
        <translation>Odhaczone w Tollo, ale szkoła jeszcze nie odnotowała oddania.</translation>
    </message>
    <message>
        <source>Past deadline</source>
        <translation>Po terminie</translation>
    </message>
    <message>
        <source>Tollo cannot tell whether these were handed in: your school may collect work outside ESKRA.</source>
        <translation>Tollo nie wie, czy te prace zostały oddane: szkoła może zbierać prace poza ESKRA.</translation>
    </message>
</context>
<context>
    <name>HomeworkUndo</name>
    <message>
        <source>Marked “%1” unfinished</source>
        <translation>Oznaczono „%1” jako nieukończone</translation>
    </message>
    <message>
        <source>Marked “%1” finished</source>
        <translation>Oznaczono „%1” jako ukończone</translation>
    </message>
    <message>
        <source>Removed the star from “%1”</source>
        <translation>Usunięto wyróżnienie z „%1”</translation>
    </message>
    <message>
        <source>Starred “%1”</source>
        <translation>Wyróżniono „%1”</translation>
    </message>
</context>
<context>
    <name>L</name>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minuta</numerusform>
            <numerusform>%n minuty</numerusform>
            <numerusform>%n minut</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n to do</source>
        <translation>
            <numerusform>%n do zrobienia</numerusform>
            <numerusform>%n do zrobienia</numerusform>
            <numerusform>%n do zrobienia</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lessons today</source>
        <translation>
            <numerusform>Dziś %n lekcja</numerusform>
            <numerusform>Dziś %n lekcje</numerusform>
            <numerusform>Dziś %n lekcji</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n things due</source>
        <translation>
            <numerusform>%n zadanie na dziś</numerusform>
            <numerusform>%n zadania na dziś</numerusform>
            <numerusform>%n zadań na dziś</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n assignments</source>
        <translation>
            <numerusform>%n zadanie</numerusform>
            <numerusform>%n zadania</numerusform>
            <numerusform>%n zadań</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <translation>
            <numerusform>za %n dzień</numerusform>
            <numerusform>za %n dni</numerusform>
            <numerusform>za %n dni</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subjects</source>
        <translation>
            <numerusform>%n przedmiot</numerusform>
            <numerusform>%n przedmioty</numerusform>
            <numerusform>%n przedmiotów</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n minutę temu</numerusform>
            <numerusform>%n minuty temu</numerusform>
            <numerusform>%n minut temu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n godzinę temu</numerusform>
            <numerusform>%n godziny temu</numerusform>
            <numerusform>%n godzin temu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>wczoraj</numerusform>
            <numerusform>%n dni temu</numerusform>
            <numerusform>%n dni temu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grades</source>
        <translation>
            <numerusform>%n ocena</numerusform>
            <numerusform>%n oceny</numerusform>
            <numerusform>%n ocen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n assignments overdue</source>
        <translation>
            <numerusform>%n zadanie po terminie</numerusform>
            <numerusform>%n zadania po terminie</numerusform>
            <numerusform>%n zadań po terminie</numerusform>
        </translation>
    </message>
    <message>
        <source>Test: %1</source>
        <translation>Sprawdzian: %1</translation>
    </message>
</context>
<context>
    <name>LessonDetail</name>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>Cancelled by school</source>
        <translation>Odwołane przez szkołę</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Temat</translation>
    </message>
    <message>
        <source>Lesson information</source>
        <translation>Informacje o zajęciach</translation>
    </message>
    <message>
        <source>Teacher</source>
        <translation>Nauczyciel</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>Sala</translation>
    </message>
    <message>
        <source>From your school</source>
        <translation>Ze szkoły</translation>
    </message>
    <message>
        <source>These details come from the timetable data received from your school connection.</source>
        <translation>Te szczegóły pochodzą z planu zajęć otrzymanego z połączonego systemu szkolnego.</translation>
    </message>
    <message>
        <source>School status</source>
        <translation>Status w szkole</translation>
    </message>
    <message>
        <source>Lesson mode</source>
        <translation>Tryb lekcji</translation>
    </message>
    <message>
        <source>Untitled timetable entry</source>
        <translation>Wpis planu bez tytułu</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>Egzamin</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Spotkanie</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Wydarzenie</translation>
    </message>
    <message>
        <source>Starts %1, %2</source>
        <translation>Początek: %1, %2</translation>
    </message>
    <message>
        <source>Ends %1, %2</source>
        <translation>Koniec: %1, %2</translation>
    </message>
</context>
<context>
    <name>LessonProgress</name>
    <message>
        <source>Break progress</source>
        <translation>Postęp przerwy</translation>
    </message>
    <message>
        <source>Lesson progress</source>
        <translation>Postęp lekcji</translation>
    </message>
    <message>
        <source>%1 of %2 min</source>
        <translation>%1 z %2 min</translation>
    </message>
</context>
<context>
    <name>LessonsSection</name>
    <message>
        <source>Today’s lessons</source>
        <translation>Dzisiejsze lekcje</translation>
    </message>
    <message>
        <source>Loading today&apos;s schedule…</source>
        <translation>Wczytywanie dzisiejszego planu…</translation>
    </message>
    <message>
        <source>Refresh to check today&apos;s schedule.</source>
        <translation>Odśwież, aby sprawdzić dzisiejszy plan.</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Odśwież</translation>
    </message>
    <message>
        <source>No lessons today</source>
        <translation>Brak lekcji dzisiaj</translation>
    </message>
</context>
<context>
    <name>LoadIssueCard</name>
    <message>
        <source>Try again</source>
        <translation>Spróbuj ponownie</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Sign-in is taking longer than expected. Continue on the ESKRA page, or choose Reload in sign-in options.</source>
        <translation>Logowanie trwa dłużej niż zwykle. Kontynuuj na stronie ESKRA lub wybierz opcję ponownego wczytania w opcjach logowania.</translation>
    </message>
    <message>
        <source>ESKRA needs another step. Continue on the sign-in page.</source>
        <translation>ESKRA wymaga kolejnego kroku. Kontynuuj na stronie logowania.</translation>
    </message>
    <message>
        <source>Sign in to ESKRA</source>
        <translation>Zaloguj się do ESKRA</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opcje</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Odśwież</translation>
    </message>
    <message>
        <source>Clear &amp; start over</source>
        <translation>Wyczyść i zacznij od nowa</translation>
    </message>
    <message>
        <source>Use your school email and the one-time code sent by ESKRA.</source>
        <translation>Użyj szkolnego adresu e-mail i jednorazowego kodu wysłanego przez ESKRA.</translation>
    </message>
    <message>
        <source>Remember my email</source>
        <translation>Zapamiętaj mój e-mail</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Skopiowano</translation>
    </message>
    <message>
        <source>Copy email</source>
        <translation>Kopiuj adres e-mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edytuj</translation>
    </message>
    <message>
        <source>This device can&apos;t show the school&apos;s sign-in page. On Windows, install the Microsoft Edge WebView2 Runtime, then open Tollo again.</source>
        <translation>To urządzenie nie może wyświetlić strony logowania szkoły. W systemie Windows zainstaluj Microsoft Edge WebView2 Runtime, a potem otwórz Tollo ponownie.</translation>
    </message>
    <message>
        <source>Try a demo</source>
        <translation>Wypróbuj demo</translation>
    </message>
    <message>
        <source>Opens Tollo with a sample timetable, homework and grades. No account needed.</source>
        <translation>Otwiera Tollo z przykładowym planem lekcji, zadaniami i ocenami. Konto nie jest potrzebne.</translation>
    </message>
    <message>
        <source>No account? See Tollo with a sample school. Nothing is sent anywhere.</source>
        <translation>Wypróbuj Tollo w przykładowej szkole. Nic nie jest nigdzie wysyłane.</translation>
    </message>
    <message>
        <source>Loading the sign-in page…</source>
        <translation>Wczytywanie strony logowania…</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the sign-in page</source>
        <translation>Nie udało się otworzyć strony logowania</translation>
    </message>
    <message>
        <source>Reload</source>
        <comment>the failure panel&apos;s button, worded as the notice above it</comment>
        <translation>Wczytaj ponownie</translation>
    </message>
    <message>
        <source>The sign-in page could not finish loading. Check your connection, then choose Reload.</source>
        <translation>Nie udało się wczytać strony logowania. Sprawdź połączenie, a następnie wybierz „Wczytaj ponownie”.</translation>
    </message>
    <message>
        <source>This device can&apos;t show the school&apos;s sign-in page: it has no graphics driver that can draw the page. You can still try the sample school.</source>
        <translation>To urządzenie nie może wyświetlić strony logowania szkoły: nie ma sterownika grafiki, który potrafi ją narysować. Nadal możesz wypróbować przykładową szkołę.</translation>
    </message>
</context>
<context>
    <name>MainShell</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Plan lekcji</translation>
    </message>
    <message>
        <source>Homework</source>
        <translation>Zadania</translation>
    </message>
    <message>
        <source>Grades</source>
        <translation>Oceny</translation>
    </message>
    <message>
        <source>Tutor</source>
        <translation>Korepetytor</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Karty</translation>
    </message>
</context>
<context>
    <name>MarkdownView</name>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>Kopiuj jako Markdown</translation>
    </message>
</context>
<context>
    <name>MessageDelegate</name>
    <message>
        <source>You</source>
        <translation>Ty</translation>
    </message>
    <message>
        <source>Tutor</source>
        <translation>Korepetytor</translation>
    </message>
    <message>
        <source>Google Search suggestions</source>
        <translation>Sugestie wyszukiwarki Google</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Źródła</translation>
    </message>
    <message>
        <source>Copy reply</source>
        <translation>Kopiuj odpowiedź</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Myślenie…</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Rozwinięte</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Zwinięte</translation>
    </message>
    <message>
        <source>%1 (couldn&apos;t be saved on this computer)</source>
        <translation>%1 (nie udało się zapisać na tym komputerze)</translation>
    </message>
</context>
<context>
    <name>ModelPill</name>
    <message>
        <source>Sample replies (demo)</source>
        <translation>Przykładowe odpowiedzi (demo)</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Choose model</source>
        <translation>Wybierz model</translation>
    </message>
    <message>
        <source>Tutor settings</source>
        <translation>Ustawienia korepetytora</translation>
    </message>
</context>
<context>
    <name>NewsCard</name>
    <message>
        <source>What&apos;s new</source>
        <translation>Co nowego</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ukryj</translation>
    </message>
    <message>
        <source>New grade</source>
        <translation>Nowa ocena</translation>
    </message>
    <message>
        <source>New homework</source>
        <translation>Nowe zadanie</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Odwołane</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>Jeszcze %1</translation>
    </message>
</context>
<context>
    <name>NextLessonCard</name>
    <message>
        <source>Show timetable details</source>
        <translation>Pokaż szczegóły zajęć</translation>
    </message>
    <message>
        <source>Next lesson</source>
        <translation>Następna lekcja</translation>
    </message>
</context>
<context>
    <name>NotificationText</name>
    <message>
        <source>Starts in 5 min</source>
        <translation>Zaczyna się za 5 min</translation>
    </message>
    <message>
        <source>Up next: %1</source>
        <translation>Za chwilę: %1</translation>
    </message>
    <message>
        <source>Test soon</source>
        <translation>Wkrótce sprawdzian</translation>
    </message>
    <message>
        <source>Due soon</source>
        <translation>Wkrótce termin</translation>
    </message>
    <message>
        <source>%1, due %2</source>
        <translation>%1, termin %2</translation>
    </message>
    <message>
        <source>Exam in 1 hour</source>
        <translation>Egzamin za godzinę</translation>
    </message>
    <message>
        <source>Test in 1 hour</source>
        <translation>Sprawdzian za godzinę</translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation>Zaczyna się o %1</translation>
    </message>
    <message>
        <source>New grade</source>
        <translation>Nowa ocena</translation>
    </message>
    <message>
        <source>New homework</source>
        <translation>Nowe zadanie</translation>
    </message>
    <message>
        <source>Lesson cancelled</source>
        <translation>Odwołana lekcja</translation>
    </message>
    <message>
        <source>first: %1 at %2</source>
        <translation>pierwsza: %1 o %2</translation>
    </message>
    <message>
        <source>%1 due</source>
        <translation>Termin dziś: %1</translation>
    </message>
    <message>
        <source>Good morning</source>
        <translation>Dzień dobry</translation>
    </message>
    <message>
        <source>Tomorrow: %1</source>
        <translation>Jutro: %1</translation>
    </message>
    <message>
        <source>bring your PE kit</source>
        <translation>weź strój na WF</translation>
    </message>
    <message>
        <source>Pack your bag</source>
        <translation>Spakuj plecak</translation>
    </message>
    <message>
        <source>Exam soon</source>
        <translation>Wkrótce egzamin</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
</context>
<context>
    <name>NowNextCard</name>
    <message>
        <source>Show timetable details</source>
        <translation>Pokaż szczegóły zajęć</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Teraz</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Przerwa</translation>
    </message>
    <message>
        <source>Next up</source>
        <translation>Następnie</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Następnie: %1</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Na dziś</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Potem</translation>
    </message>
</context>
<context>
    <name>PastHomeworkScreen</name>
    <message>
        <source>Past homework</source>
        <translation>Wcześniejsze zadania</translation>
    </message>
    <message>
        <source>Search past homework</source>
        <translation>Szukaj we wcześniejszych zadaniach</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Brak wyników</translation>
    </message>
    <message>
        <source>No past homework</source>
        <translation>Brak wcześniejszych zadań</translation>
    </message>
    <message>
        <source>Finished in Tollo · awaiting submission</source>
        <translation>Ukończone w Tollo · oczekuje na oddanie</translation>
    </message>
    <message>
        <source>Mark unfinished</source>
        <translation>Oznacz jako nieukończone</translation>
    </message>
    <message>
        <source>Finished in Tollo is your personal marker. Only your school can confirm submission. You can mark an assignment unfinished to bring it back.</source>
        <translation>Ukończenie w Tollo to Twoje prywatne oznaczenie. Tylko szkoła może potwierdzić oddanie zadania. Oznacz zadanie jako nieukończone, aby je przywrócić.</translation>
    </message>
    <message>
        <source>Completed, submitted and hidden overdue assignments will appear here.</source>
        <translation>Tutaj pojawią się zadania ukończone, oddane oraz ukryte zadania zaległe.</translation>
    </message>
    <message>
        <source>Completed, submitted and hidden past-deadline assignments will appear here.</source>
        <translation>Tutaj pojawią się zadania ukończone, oddane oraz ukryte zadania po terminie.</translation>
    </message>
</context>
<context>
    <name>RefreshButton</name>
    <message>
        <source>Refresh</source>
        <translation>Odśwież</translation>
    </message>
    <message>
        <source>Refreshing…</source>
        <translation>Odświeżanie…</translation>
    </message>
</context>
<context>
    <name>RememberEmailDialog</name>
    <message>
        <source>Remember my email</source>
        <translation>Zapamiętaj mój e-mail</translation>
    </message>
    <message>
        <source>School email</source>
        <translation>Szkolny e-mail</translation>
    </message>
    <message>
        <source>Tollo fills it in next time you sign in.</source>
        <translation>Tollo wpisze go przy następnym logowaniu.</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Zapomnij</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Zapisz</translation>
    </message>
</context>
<context>
    <name>Root</name>
    <message>
        <source>Signing out</source>
        <translation>Wylogowywanie</translation>
    </message>
    <message>
        <source>Signing out…</source>
        <translation>Wylogowywanie…</translation>
    </message>
</context>
<context>
    <name>ScheduleScreen</name>
    <message>
        <source>Schedule</source>
        <translation>Plan lekcji</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>Previous week</source>
        <translation>Poprzedni tydzień</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Wstecz</translation>
    </message>
    <message>
        <source>Next week</source>
        <translation>Następny tydzień</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Dalej</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wczytywanie</translation>
    </message>
    <message>
        <source>Nothing scheduled</source>
        <translation>Nic zaplanowanego</translation>
    </message>
    <message>
        <source>Couldn&apos;t load this day</source>
        <translation>Nie udało się wczytać tego dnia</translation>
    </message>
    <message>
        <source>Nothing scheduled this week</source>
        <translation>W tym tygodniu nic nie zaplanowano</translation>
    </message>
    <message>
        <source>Couldn&apos;t load this week</source>
        <translation>Nie udało się wczytać tego tygodnia</translation>
    </message>
    <message>
        <source>Export to calendar…</source>
        <translation>Eksportuj do kalendarza…</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the calendar: %1</source>
        <translation>Nie udało się zapisać kalendarza: %1</translation>
    </message>
    <message>
        <source>Saved %1 and %2 to %3.</source>
        <translation>Zapisano %1 i %2 w pliku %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n timetable entries</source>
        <translation>
            <numerusform>%n wpis planu</numerusform>
            <numerusform>%n wpisy planu</numerusform>
            <numerusform>%n wpisów planu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n deadlines</source>
        <translation>
            <numerusform>%n termin</numerusform>
            <numerusform>%n terminy</numerusform>
            <numerusform>%n terminów</numerusform>
        </translation>
    </message>
    <message>
        <source>Enter where to save the file.</source>
        <translation>Podaj, gdzie zapisać plik.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalendarz</translation>
    </message>
    <message>
        <source>Keep a calendar file up to date…</source>
        <translation>Aktualizuj plik kalendarza na bieżąco…</translation>
    </message>
    <message>
        <source>This week and the next three, any other week you have opened, exams and open deadlines, as a file to import into a new calendar. Calendars skip the entries they already hold, so importing a newer file later does not change them: to keep a calendar in step, use “Keep a calendar file up to date” instead.</source>
        <translation>Ten tydzień i trzy kolejne, każdy inny otwarty tydzień, sprawdziany i otwarte terminy jako plik do zaimportowania do nowego kalendarza. Kalendarze pomijają wpisy, które już mają, więc późniejszy import nowszego pliku ich nie zmieni: aby kalendarz nadążał za zmianami, użyj zamiast tego „Aktualizuj plik kalendarza na bieżąco”.</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Clear</source>
        <translation>Wyczyść</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Wyczyść wyszukiwanie</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Wygląd</translation>
    </message>
    <message>
        <source>App style</source>
        <translation>Styl aplikacji</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Motyw</translation>
    </message>
    <message>
        <source>Match system</source>
        <translation>Jak w systemie</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Jasny</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Ciemny</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systemowy</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Kolor akcentu</translation>
    </message>
    <message>
        <source>Homework</source>
        <translation>Zadania</translation>
    </message>
    <message>
        <source>When off, overdue work moves out of Today and Homework into Past homework. Handed-in work is kept there too.</source>
        <translation>Po wyłączeniu zaległe zadania znikną z ekranów Dzisiaj i Zadania i trafią do Wcześniejszych zadań. Oddane prace też tam znajdziesz.</translation>
    </message>
    <message>
        <source>When off, work past its deadline moves out of Homework into Past homework. Handed-in work is kept there too.</source>
        <translation>Po wyłączeniu zadania po terminie znikną z ekranu Zadania i trafią do Wcześniejszych zadań. Oddane prace też tam znajdziesz.</translation>
    </message>
    <message>
        <source>Show overdue homework</source>
        <translation>Pokazuj zaległe zadania</translation>
    </message>
    <message>
        <source>Show past-deadline homework</source>
        <translation>Pokazuj zadania po terminie</translation>
    </message>
    <message>
        <source>Notifications &amp; Calendar</source>
        <translation>Powiadomienia i kalendarz</translation>
    </message>
    <message>
        <source>Sample lessons and deadlines are never scheduled as notifications or written to your calendar. Sign in with your school account to turn these on.</source>
        <translation>Przykładowe lekcje i terminy nigdy nie trafiają do powiadomień ani do kalendarza. Zaloguj się kontem szkolnym, aby je włączyć.</translation>
    </message>
    <message>
        <source>Off in the demo</source>
        <translation>Wyłączone w demo</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Powiadomienia</translation>
    </message>
    <message>
        <source>On Windows, Tollo sends these while it is open, including when it is minimised.</source>
        <translation>W systemie Windows Tollo wysyła je, gdy jest otwarty, także zminimalizowany.</translation>
    </message>
    <message>
        <source>School updates</source>
        <translation>Nowości ze szkoły</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Przypomnienia</translation>
    </message>
    <message>
        <source>The evening before a deadline, a few minutes before each lesson, and an hour before an exam.</source>
        <translation>Wieczorem przed terminem, kilka minut przed każdą lekcją i godzinę przed egzaminem.</translation>
    </message>
    <message>
        <source>Daily digest</source>
        <translation>Codzienne podsumowanie</translation>
    </message>
    <message>
        <source>A morning summary of your day at about 07:00 and an evening reminder to pack your bag at about 20:00.</source>
        <translation>Poranne podsumowanie dnia około 07:00 i wieczorne przypomnienie o spakowaniu plecaka około 20:00.</translation>
    </message>
    <message>
        <source>Notifications are off for Tollo. Allow them in the system settings, then turn this on again.</source>
        <translation>Powiadomienia Tollo są wyłączone. Zezwól na nie w ustawieniach systemu, a potem włącz to ponownie.</translation>
    </message>
    <message>
        <source>Data &amp; storage</source>
        <translation>Dane i pamięć</translation>
    </message>
    <message>
        <source>Cleared cached photos</source>
        <translation>Wyczyszczono zapisane zdjęcia</translation>
    </message>
    <message>
        <source>Clear cached chat photos</source>
        <translation>Wyczyść zapisane zdjęcia z rozmów</translation>
    </message>
    <message>
        <source>Remove local data and sign out</source>
        <translation>Usuń dane lokalne i wyloguj się</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Demo: sample data, not a real account</source>
        <translation>Demo: dane przykładowe, nie prawdziwe konto</translation>
    </message>
    <message>
        <source>Leave demo and sign in</source>
        <translation>Wyjdź z demo i zaloguj się</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Wyloguj się</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O aplikacji</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Wersja</translation>
    </message>
    <message>
        <source>Open ESKRA portal</source>
        <translation>Otwórz portal ESKRA</translation>
    </message>
    <message>
        <source>Privacy notice</source>
        <translation>Informacja o prywatności</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Kontakt z pomocą</translation>
    </message>
    <message>
        <source>What&apos;s new</source>
        <translation>Co nowego</translation>
    </message>
    <message>
        <source>Remove this account&apos;s local data?</source>
        <translation>Usunąć dane lokalne tego konta?</translation>
    </message>
    <message>
        <source>This deletes this account&apos;s saved chats and downloaded school data from this device. School records are unchanged.</source>
        <translation>Spowoduje to usunięcie zapisanych rozmów i pobranych danych szkolnych tego konta z tego urządzenia. Dane w szkole pozostaną bez zmian.</translation>
    </message>
    <message>
        <source>AI Tutor</source>
        <translation>Korepetytor AI</translation>
    </message>
    <message>
        <source>Tutor settings</source>
        <translation>Ustawienia korepetytora</translation>
    </message>
    <message>
        <source>Clear tutor chat history</source>
        <translation>Usuń historię rozmów z korepetytorem</translation>
    </message>
    <message>
        <source>Clear all tutor chats?</source>
        <translation>Usunąć wszystkie rozmowy z korepetytorem?</translation>
    </message>
    <message>
        <source>Deletes the conversations on this device.</source>
        <translation>Usuwa rozmowy zapisane na tym urządzeniu.</translation>
    </message>
    <message>
        <source>Clear chat history</source>
        <translation>Usuń historię rozmów</translation>
    </message>
    <message>
        <source>Nothing appears? Check that your desktop allows notifications from Tollo and is not set to do not disturb.</source>
        <translation>Nic się nie pojawia? Sprawdź, czy pulpit zezwala na powiadomienia Tollo i czy nie jest włączony tryb „Nie przeszkadzać”.</translation>
    </message>
    <message>
        <source>No notification service answers on this desktop, so Tollo can&apos;t show notifications. Start one, then turn this on again.</source>
        <translation>Na tym pulpicie nie działa usługa powiadomień, więc Tollo nie może ich wyświetlać. Uruchom ją, a potem włącz to ponownie.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalendarz</translation>
    </message>
    <message>
        <source>Keep a calendar file up to date</source>
        <translation>Aktualizuj plik kalendarza na bieżąco</translation>
    </message>
    <message>
        <source>On: your calendar follows every change</source>
        <translation>Włączone: kalendarz nadąża za każdą zmianą</translation>
    </message>
    <message>
        <source>Tollo sends these while it is open, and while it is closed from the moment you log in to your computer.</source>
        <translation>Tollo wysyła je, gdy jest otwarty, a gdy jest zamknięty – od chwili zalogowania się do komputera.</translation>
    </message>
    <message>
        <source>Tollo sends these while it is open.</source>
        <translation>Tollo wysyła je, gdy jest otwarty.</translation>
    </message>
    <message>
        <source>Get alerted when a new grade is posted, homework is added, or a lesson is cancelled. Changes are checked while Tollo is open and every half hour while it is closed.</source>
        <translation>Otrzymuj powiadomienia o nowych ocenach, zadaniach i odwołanych lekcjach. Tollo sprawdza zmiany, gdy jest otwarty, a co pół godziny także wtedy, gdy jest zamknięty.</translation>
    </message>
    <message>
        <source>Get alerted when a new grade is posted, homework is added, or a lesson is cancelled. Changes are checked while Tollo is open.</source>
        <translation>Otrzymuj powiadomienia o nowych ocenach, zadaniach i odwołanych lekcjach. Tollo sprawdza zmiany, gdy jest otwarty.</translation>
    </message>
    <message>
        <source>Remind me while Tollo is closed</source>
        <translation>Przypominaj, gdy Tollo jest zamknięty</translation>
    </message>
    <message>
        <source>A small helper starts when you log in and shows these at their time, also when Tollo&apos;s window is closed.</source>
        <translation>Mały pomocnik uruchamia się po zalogowaniu i pokazuje je o czasie, także gdy okno Tollo jest zamknięte.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Wyłączone</translation>
    </message>
</context>
<context>
    <name>SignOutDialog</name>
    <message>
        <source>Sign out of Tollo?</source>
        <translation>Wylogować się z Tollo?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Wyloguj się</translation>
    </message>
</context>
<context>
    <name>SourcePills</name>
    <message>
        <source>Open source in browser</source>
        <translation>Otwórz źródło w przeglądarce</translation>
    </message>
</context>
<context>
    <name>SourcesSheet</name>
    <message>
        <source>Sources</source>
        <translation>Źródła</translation>
    </message>
    <message>
        <source>Open source in browser</source>
        <translation>Otwórz źródło w przeglądarce</translation>
    </message>
</context>
<context>
    <name>StarButton</name>
    <message>
        <source>Starred</source>
        <translation>Wyróżnione</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Wyróżnij</translation>
    </message>
</context>
<context>
    <name>StatusBanner</name>
    <message>
        <source>Offline · showing saved info</source>
        <translation>Offline · pokazuję zapisane dane</translation>
    </message>
    <message>
        <source>Signed out. Sign in again to refresh.</source>
        <translation>Wylogowano Cię. Zaloguj się ponownie, aby odświeżyć.</translation>
    </message>
    <message>
        <source>Your school&apos;s system isn&apos;t answering</source>
        <translation>System szkoły nie odpowiada</translation>
    </message>
    <message>
        <source>Not allowed for your account</source>
        <translation>Niedostępne dla Twojego konta</translation>
    </message>
    <message>
        <source>Couldn&apos;t refresh</source>
        <translation>Nie udało się odświeżyć</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ukryj</translation>
    </message>
    <message>
        <source>Dismiss message</source>
        <translation>Zamknij komunikat</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Refreshing…</source>
        <translation>Odświeżanie…</translation>
    </message>
    <message>
        <source>Couldn&apos;t refresh. Pull down to try again.</source>
        <translation>Nie udało się odświeżyć. Pociągnij w dół, aby spróbować ponownie.</translation>
    </message>
    <message>
        <source>Updated %1. Pull down to refresh.</source>
        <translation>Zaktualizowano: %1. Pociągnij w dół, aby odświeżyć.</translation>
    </message>
</context>
<context>
    <name>StyleGallery</name>
    <message>
        <source>Current style, selected for preview</source>
        <translation>Aktualny styl, wybrany do podglądu</translation>
    </message>
    <message>
        <source>Current style</source>
        <translation>Aktualny styl</translation>
    </message>
    <message>
        <source>Selected for preview</source>
        <translation>Wybrany do podglądu</translation>
    </message>
    <message>
        <source>Not selected</source>
        <translation>Niewybrany</translation>
    </message>
</context>
<context>
    <name>StyleGalleryScreen</name>
    <message>
        <source>App style</source>
        <translation>Styl aplikacji</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Podgląd</translation>
    </message>
    <message>
        <source>Choose a style. Your accent colour, light or dark mode, and school information stay yours.</source>
        <translation>Wybierz styl. Kolor akcentu, tryb jasny lub ciemny i informacje szkolne pozostają bez zmian.</translation>
    </message>
    <message>
        <source>Changes how Today and your lists look.</source>
        <translation>Zmienia wygląd ekranu Dzisiaj i list.</translation>
    </message>
    <message>
        <source>All five tabs stay in the same place, including Tutor. The timetable keeps its familiar hourly grid.</source>
        <translation>Każda z pięciu kart, także Korepetytor, zostaje na swoim miejscu. Plan lekcji zachowuje znajomą siatkę godzinową.</translation>
    </message>
    <message>
        <source>This is your current style</source>
        <translation>To Twój obecny styl</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>Użyj stylu %1</translation>
    </message>
</context>
<context>
    <name>StyleMiniature</name>
    <message>
        <source>MONDAY, 7 SEPTEMBER</source>
        <translation>PONIEDZIAŁEK, 7 WRZEŚNIA</translation>
    </message>
    <message>
        <source>A good day
starts here.</source>
        <translation>Dobry dzień
zaczyna się tutaj.</translation>
    </message>
    <message>
        <source>Your day</source>
        <translation>Twój dzień</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>Good morning, Alex.</source>
        <translation>Dzień dobry, Alex.</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minut</translation>
    </message>
    <message>
        <source>NEXT LESSON</source>
        <translation>NASTĘPNA LEKCJA</translation>
    </message>
    <message>
        <source>Chemistry</source>
        <translation>Chemia</translation>
    </message>
    <message>
        <source>Lab 204 · 09:00–09:50</source>
        <translation>Prac. 204 · 09:00–09:50</translation>
    </message>
    <message>
        <source>Algebra practice</source>
        <translation>Ćwiczenia z algebry</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Jutro</translation>
    </message>
</context>
<context>
    <name>StyledHero</name>
    <message>
        <source>Show timetable details</source>
        <translation>Pokaż szczegóły zajęć</translation>
    </message>
    <message>
        <source>CURRENT LESSON ENDS IN</source>
        <translation>OBECNA LEKCJA KOŃCZY SIĘ ZA</translation>
    </message>
    <message>
        <source>YOUR NEXT LESSON STARTS IN</source>
        <translation>NASTĘPNA LEKCJA ZACZYNA SIĘ ZA</translation>
    </message>
    <message>
        <source>Happening now</source>
        <translation>Teraz</translation>
    </message>
    <message>
        <source>Next up</source>
        <translation>Następnie</translation>
    </message>
    <message>
        <source>No more lessons today</source>
        <translation>Dziś nie ma już lekcji</translation>
    </message>
    <message>
        <source>Loading schedule…</source>
        <translation>Wczytywanie planu…</translation>
    </message>
    <message>
        <source>Refresh to check this day’s schedule.</source>
        <translation>Odśwież, aby sprawdzić plan na ten dzień.</translation>
    </message>
</context>
<context>
    <name>StyledLessonRow</name>
    <message>
        <source>Show timetable details</source>
        <translation>Pokaż szczegóły zajęć</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Odwołane</translation>
    </message>
</context>
<context>
    <name>StyledToday</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>A good day starts here.</source>
        <translation>Tu zaczyna się dobry dzień.</translation>
    </message>
    <message>
        <source>Your day</source>
        <translation>Twój dzień</translation>
    </message>
    <message>
        <source>Loading schedule…</source>
        <translation>Wczytywanie planu…</translation>
    </message>
    <message>
        <source>Refresh to check this day’s schedule.</source>
        <translation>Odśwież, aby sprawdzić plan na ten dzień.</translation>
    </message>
    <message>
        <source>No lessons scheduled.</source>
        <translation>Brak zaplanowanych lekcji.</translation>
    </message>
    <message>
        <source>Open full schedule</source>
        <translation>Otwórz pełny plan</translation>
    </message>
    <message>
        <source>Homework</source>
        <translation>Zadania</translation>
    </message>
    <message>
        <source>Show overdue homework</source>
        <translation>Pokazuj zaległe zadania</translation>
    </message>
    <message>
        <source>Refresh to check your deadlines.</source>
        <translation>Odśwież, aby sprawdzić terminy.</translation>
    </message>
    <message>
        <source>Nothing due</source>
        <translation>Nic do oddania</translation>
    </message>
    <message>
        <source>All homework</source>
        <translation>Wszystkie zadania</translation>
    </message>
    <message>
        <source>Today’s lessons</source>
        <translation>Dzisiejsze lekcje</translation>
    </message>
    <message>
        <source>Refresh to check today&apos;s schedule.</source>
        <translation>Odśwież, aby sprawdzić dzisiejszy plan.</translation>
    </message>
    <message>
        <source>No lessons today</source>
        <translation>Brak lekcji dzisiaj</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Odwołane</translation>
    </message>
    <message>
        <source>Good morning</source>
        <translation>Dzień dobry</translation>
    </message>
    <message>
        <source>Good afternoon</source>
        <translation>Dzień dobry</translation>
    </message>
    <message>
        <source>Good evening</source>
        <translation>Dobry wieczór</translation>
    </message>
</context>
<context>
    <name>SubjectCard</name>
    <message>
        <source>No average yet</source>
        <translation>Brak średniej</translation>
    </message>
    <message>
        <source>of 9</source>
        <translation>z 9</translation>
    </message>
    <message>
        <source>Target %1</source>
        <translation>Cel %1</translation>
    </message>
</context>
<context>
    <name>SubjectGradesScreen</name>
    <message>
        <source>No grade yet</source>
        <translation>Brak oceny</translation>
    </message>
    <message>
        <source>of 9</source>
        <translation>z 9</translation>
    </message>
    <message>
        <source>Goal</source>
        <translation>Cel</translation>
    </message>
    <message>
        <source>Target grade</source>
        <translation>Ocena docelowa</translation>
    </message>
    <message>
        <source>What if</source>
        <translation>Co jeśli</translation>
    </message>
    <message>
        <source>Score on next assessment</source>
        <translation>Wynik następnej pracy</translation>
    </message>
    <message>
        <source>Projected average</source>
        <translation>Prognozowana średnia</translation>
    </message>
    <message>
        <source>All grades</source>
        <translation>Wszystkie oceny</translation>
    </message>
    <message>
        <source>Average %1 of 9</source>
        <translation>Średnia %1 z 9</translation>
    </message>
    <message>
        <source>No target</source>
        <translation>Bez celu</translation>
    </message>
    <message>
        <source>Set target</source>
        <translation>Ustaw cel</translation>
    </message>
    <message>
        <source>%1 of 9</source>
        <translation>%1 z 9</translation>
    </message>
    <message>
        <source>Set a target to track your progress in %1.</source>
        <translation>Ustaw cel, aby śledzić postępy z przedmiotu %1.</translation>
    </message>
    <message>
        <source>Once you have a mark here, Tollo works out what you need to reach your target.</source>
        <translation>Gdy dostaniesz tu pierwszą ocenę, Tollo obliczy, czego potrzebujesz, by osiągnąć cel.</translation>
    </message>
    <message>
        <source>Next grade: %1 of 9</source>
        <translation>Następna ocena: %1 z 9</translation>
    </message>
    <message>
        <source>%1 higher</source>
        <translation>o %1 więcej</translation>
    </message>
    <message>
        <source>%1 lower</source>
        <translation>o %1 mniej</translation>
    </message>
    <message>
        <source>From 1 to 9</source>
        <translation>Od 1 do 9</translation>
    </message>
</context>
<context>
    <name>TimelineBlock</name>
    <message>
        <source>Show timetable details</source>
        <translation>Pokaż szczegóły zajęć</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Teraz</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>Egzamin</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Odwołana</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
</context>
<context>
    <name>TodayScreen</name>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
</context>
<context>
    <name>TolloApp</name>
    <message>
        <source>Tollo is running as root, so the school&apos;s pages open without the web engine&apos;s sandbox. Start Tollo as a normal user to keep the sandbox on.</source>
        <translation>Tollo działa jako root, więc strony szkoły otwierają się bez piaskownicy silnika przeglądarki. Uruchom Tollo jako zwykły użytkownik, aby piaskownica pozostała włączona.</translation>
    </message>
</context>
<context>
    <name>TolloStyle</name>
    <message>
        <source>Plain</source>
        <translation>Prosty</translation>
    </message>
    <message>
        <source>Magazine</source>
        <translation>Magazyn</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Oś dnia</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Skupienie</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klasyczny</translation>
    </message>
    <message>
        <source>Quiet cards, soft depth, and a familiar phone feel.</source>
        <translation>Spokojne karty, delikatna głębia i znajomy wygląd telefonu.</translation>
    </message>
    <message>
        <source>Warm surfaces, expressive headings, and open space.</source>
        <translation>Ciepłe powierzchnie, wyraziste nagłówki i dużo przestrzeni.</translation>
    </message>
    <message>
        <source>Your lessons arranged around the rhythm of your day.</source>
        <translation>Lekcje uporządkowane zgodnie z rytmem Twojego dnia.</translation>
    </message>
    <message>
        <source>A clear next step, bold type, and fewer distractions.</source>
        <translation>Czytelny następny krok, wyrazista czcionka i mniej rozpraszaczy.</translation>
    </message>
    <message>
        <source>Familiar Tollo, with soft glass and subject colours.</source>
        <translation>Znajomy Tollo ze szklanymi powierzchniami i kolorami przedmiotów.</translation>
    </message>
</context>
<context>
    <name>TrendBadge</name>
    <message>
        <source>slipping</source>
        <translation>spadek</translation>
    </message>
    <message>
        <source>improving</source>
        <translation>poprawa</translation>
    </message>
</context>
<context>
    <name>TutorChatModel</name>
    <message>
        <source>Enter where to save the file.</source>
        <translation>Podaj, gdzie zapisać plik.</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the conversation: %1</source>
        <translation>Nie udało się zapisać rozmowy: %1</translation>
    </message>
    <message>
        <source>Saved the conversation to %1.</source>
        <translation>Zapisano rozmowę w %1.</translation>
    </message>
</context>
<context>
    <name>TutorChatPage</name>
    <message>
        <source>New chat</source>
        <translation>Nowa rozmowa</translation>
    </message>
</context>
<context>
    <name>TutorScreen</name>
    <message>
        <source>New chat</source>
        <translation>Nowa rozmowa</translation>
    </message>
    <message>
        <source>Chat history</source>
        <translation>Historia rozmów</translation>
    </message>
    <message>
        <source>Tutor settings</source>
        <translation>Ustawienia korepetytora</translation>
    </message>
    <message>
        <source>Export conversation…</source>
        <translation>Eksportuj rozmowę…</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Więcej</translation>
    </message>
    <message>
        <source>Chats can&apos;t be saved right now: %1</source>
        <translation>Nie można teraz zapisać rozmów: %1</translation>
    </message>
    <message>
        <source>Earlier chats could not be read, so they were kept aside in %1</source>
        <translation>Wcześniejszych rozmów nie udało się odczytać, więc odłożono je w %1</translation>
    </message>
</context>
<context>
    <name>TutorSettings</name>
    <message>
        <source>No usable models returned for this key.</source>
        <translation>Ten klucz nie daje dostępu do żadnego modelu.</translation>
    </message>
    <message>
        <source>Enter an address such as %1.</source>
        <translation>Wpisz adres, na przykład %1.</translation>
    </message>
    <message>
        <source>Plain http:// works only for this computer (localhost, 127.x.x.x or ::1). For another computer, use an https:// address.</source>
        <translation>Zwykłe http:// działa tylko dla tego komputera (localhost, 127.x.x.x lub ::1). Dla innego komputera użyj adresu https://.</translation>
    </message>
    <message>
        <source>The server has no models yet: download one in the program that runs them, then look again.</source>
        <translation>Na serwerze nie ma jeszcze żadnego modelu: pobierz go w programie, który uruchamia modele, i wyszukaj ponownie.</translation>
    </message>
    <message>
        <source>Free · works without the internet</source>
        <translation>Bezpłatnie · działa bez internetu</translation>
    </message>
    <message>
        <source>That is the address the server listens on, not one to reach it by. Use localhost instead: %1</source>
        <translation>To adres, na którym serwer nasłuchuje, a nie adres, pod którym można się z nim połączyć. Użyj localhost: %1</translation>
    </message>
</context>
<context>
    <name>TutorSettingsScreen</name>
    <message>
        <source>Tutor settings</source>
        <translation>Ustawienia korepetytora</translation>
    </message>
    <message>
        <source>Personalisation</source>
        <translation>Personalizacja</translation>
    </message>
    <message>
        <source>Use previous chats</source>
        <translation>Korzystaj z poprzednich rozmów</translation>
    </message>
    <message>
        <source>Tutor can use relevant text from this account&apos;s saved chats. Selected excerpts go to the model you choose; old photos and files are not included. Turn this off to stop using other chats, or delete a chat to stop using it in future questions.</source>
        <translation>Tutor może korzystać z odpowiednich fragmentów zapisanych rozmów tego konta. Wybrane fragmenty trafiają do wybranego modelu; wcześniejsze zdjęcia i pliki nie są dołączane. Wyłącz tę opcję, aby nie korzystać z innych rozmów, lub usuń rozmowę, aby nie używać jej przy kolejnych pytaniach.</translation>
    </message>
    <message>
        <source>Your brief and Tutor use relevant schoolwork, starred tasks, grade goals, lesson topics, teacher feedback and recent practice. Overdue work you&apos;ve hidden stays out. No private notes, email or attendance totals are added automatically.</source>
        <translation>Podsumowanie dnia i Korepetytor korzystają z powiązanych zadań, wyróżnionych prac, celów ocen, tematów lekcji, komentarzy nauczycieli i ostatnich ćwiczeń. Zaległe zadania, które ukryjesz, zostają pominięte. Prywatne notatki, e-mail i podsumowania frekwencji nie są dodawane automatycznie.</translation>
    </message>
    <message>
        <source>Your brief and Tutor use relevant schoolwork, starred tasks, grade goals, lesson topics, teacher feedback and recent practice. Past-deadline work you&apos;ve hidden stays out. No private notes, email or attendance totals are added automatically.</source>
        <translation>Podsumowanie dnia i Korepetytor korzystają z powiązanych zadań, wyróżnionych prac, celów ocen, tematów lekcji, komentarzy nauczycieli i ostatnich ćwiczeń. Zadania po terminie, które ukryjesz, zostają pominięte. Prywatne notatki, e-mail i podsumowania frekwencji nie są dodawane automatycznie.</translation>
    </message>
    <message>
        <source>Cloud models receive the context included with your question. Your school&apos;s AI policy still applies.</source>
        <translation>Modele w chmurze otrzymują kontekst dołączony do pytania. Nadal obowiązują szkolne zasady korzystania z AI.</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Usługa</translation>
    </message>
    <message>
        <source>API key saved</source>
        <translation>Klucz API zapisany</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Klucz API</translation>
    </message>
    <message>
        <source>Stored only in this device&apos;s secure storage, and never sent anywhere except %1.</source>
        <translation>Przechowywany tylko w bezpiecznym magazynie tego urządzenia i wysyłany wyłącznie do %1.</translation>
    </message>
    <message>
        <source>With your own key, you use the service on your own account, under its terms.</source>
        <translation>Z własnym kluczem korzystasz z usługi na własnym koncie, na jej warunkach.</translation>
    </message>
    <message>
        <source>Remove key</source>
        <translation>Usuń klucz</translation>
    </message>
    <message>
        <source>Paste your %1 API key</source>
        <translation>Wklej swój klucz API %1</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ukryj</translation>
    </message>
    <message>
        <source>Save key</source>
        <translation>Zapisz klucz</translation>
    </message>
    <message>
        <source>Get a key: </source>
        <translation>Pobierz klucz: </translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Choose the model in the tutor&apos;s box, beside the plus. “Find available models” lists every model your key can use, to pick one that is not there.</source>
        <translation>Model wybierasz w polu korepetytora, obok plusa. „Znajdź dostępne modele” pokazuje wszystkie modele dostępne dla Twojego klucza, by wybrać taki, którego tam nie ma.</translation>
    </message>
    <message>
        <source>Loading models…</source>
        <translation>Wczytywanie modeli…</translation>
    </message>
    <message>
        <source>Find available models</source>
        <translation>Znajdź dostępne modele</translation>
    </message>
    <message>
        <source>Answering style</source>
        <translation>Styl odpowiedzi</translation>
    </message>
    <message>
        <source>On: the tutor gives full worked answers directly.</source>
        <translation>Włączony: korepetytor podaje pełne rozwiązania wprost.</translation>
    </message>
    <message>
        <source>Off: start with guidance. You can still ask for a complete answer at any time.</source>
        <translation>Wyłączone: zacznij od wskazówek. W każdej chwili możesz poprosić o pełną odpowiedź.</translation>
    </message>
    <message>
        <source>Answer mode</source>
        <translation>Tryb odpowiedzi</translation>
    </message>
    <message>
        <source>New chats start with hints and questions before answers, for working things out yourself. Turn it off in a chat with the Hints first label above the box.</source>
        <translation>Nowe rozmowy zaczynają się od podpowiedzi i pytań zamiast gotowych odpowiedzi, aby samodzielnie dojść do rozwiązania. W danej rozmowie wyłączysz to etykietą Najpierw podpowiedzi nad polem.</translation>
    </message>
    <message>
        <source>Hints first</source>
        <translation>Najpierw podpowiedzi</translation>
    </message>
    <message>
        <source>The tutor searches the web when a question needs up-to-date facts, and shows its sources.</source>
        <translation>Korepetytor szuka w internecie, gdy pytanie wymaga aktualnych informacji, i pokazuje źródła.</translation>
    </message>
    <message>
        <source>Automatic web search</source>
        <translation>Automatyczne wyszukiwanie w internecie</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Zaawansowane</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Rozwinięte</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Zwinięte</translation>
    </message>
    <message>
        <source>Custom model id</source>
        <translation>Własny identyfikator modelu</translation>
    </message>
    <message>
        <source>Reset to default (%1)</source>
        <translation>Przywróć domyślny (%1)</translation>
    </message>
    <message>
        <source>Test connection</source>
        <translation>Sprawdź połączenie</translation>
    </message>
    <message>
        <source>Working! Your tutor is ready.</source>
        <translation>Działa! Korepetytor jest gotowy.</translation>
    </message>
    <message>
        <source>When you chat, Tollo sends your school context (courses, deadlines, grades) to %1 so it can help. It&apos;s set up to tutor, not to do graded work for you.</source>
        <translation>Podczas rozmowy Tollo wysyła do %1 kontekst szkolny (przedmioty, terminy, oceny), żeby mógł pomóc. Korepetytor ma uczyć, a nie odrabiać za Ciebie ocenianych prac.</translation>
    </message>
    <message>
        <source>%1 models</source>
        <translation>Modele %1</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Adres serwera</translation>
    </message>
    <message>
        <source>The address of the program that runs models on this computer. With this computer&apos;s address, your questions never leave it.</source>
        <translation>Adres programu, który uruchamia modele na tym komputerze. Przy adresie tego komputera Twoje pytania nigdy go nie opuszczają.</translation>
    </message>
    <message>
        <source>Changing the address removes the saved key, so it never goes to another server.</source>
        <translation>Zmiana adresu usuwa zapisany klucz, aby nigdy nie trafił na inny serwer.</translation>
    </message>
    <message>
        <source>Key (optional)</source>
        <translation>Klucz (opcjonalnie)</translation>
    </message>
    <message>
        <source>Stored only in this device&apos;s secure storage, and sent only to the server address above.</source>
        <translation>Przechowywany tylko w bezpiecznym magazynie tego urządzenia i wysyłany wyłącznie pod powyższy adres serwera.</translation>
    </message>
    <message>
        <source>Only needed when your server asks for one.</source>
        <translation>Potrzebny tylko wtedy, gdy serwer go wymaga.</translation>
    </message>
    <message>
        <source>Paste the server&apos;s key</source>
        <translation>Wklej klucz serwera</translation>
    </message>
    <message>
        <source>“Find available models” lists every model on the server; choose the one the tutor uses.</source>
        <translation>„Znajdź dostępne modele” pokazuje wszystkie modele na serwerze; wybierz ten, z którego korzysta korepetytor.</translation>
    </message>
    <message>
        <source>A model on this computer can&apos;t search the web.</source>
        <translation>Model na tym komputerze nie może szukać w internecie.</translation>
    </message>
    <message>
        <source>When you chat, Tollo sends your school context (courses, deadlines, grades) to the model at the address above so it can help. It&apos;s set up to tutor, not to do graded work for you.</source>
        <translation>Podczas rozmowy Tollo wysyła kontekst szkolny (przedmioty, terminy, oceny) do modelu pod powyższym adresem, żeby mógł pomóc. Korepetytor ma uczyć, a nie odrabiać za Ciebie ocenianych prac.</translation>
    </message>
    <message>
        <source>Models on the server</source>
        <translation>Modele na serwerze</translation>
    </message>
    <message>
        <source>In the demo the tutor gives sample replies written for the sample school. Nothing is sent anywhere. Add your own key below to talk to a real model.</source>
        <translation>W demo korepetytor daje przykładowe odpowiedzi napisane dla przykładowej szkoły. Nic nie jest nigdzie wysyłane. Dodaj poniżej własny klucz, aby rozmawiać z prawdziwym modelem.</translation>
    </message>
    <message>
        <source>Model in use: %1</source>
        <translation>Używany model: %1</translation>
    </message>
    <message>
        <source>The server answers. Choose one of its models with “Find available models”.</source>
        <translation>Serwer odpowiada. Wybierz jeden z jego modeli przyciskiem „Znajdź dostępne modele”.</translation>
    </message>
</context>
<context>
    <name>TutorStarter</name>
    <message>
        <source>Help me get started on my homework: “%1”.</source>
        <translation>Pomóż mi zacząć zadanie domowe: „%1”.</translation>
    </message>
    <message>
        <source>Help with my homework</source>
        <translation>Pomóż mi z zadaniem domowym</translation>
    </message>
    <message>
        <source>Help me get ready for my test (%1). Make a short plan, then quiz me one question at a time.</source>
        <translation>Pomóż mi przygotować się do sprawdzianu (%1). Zrób krótki plan, a potem zadawaj mi pytania po jednym.</translation>
    </message>
    <message>
        <source>Revise for a test</source>
        <translation>Powtórka do sprawdzianu</translation>
    </message>
    <message>
        <source>Help me go over this grade: %1, %2: %3. What should I work on next?</source>
        <translation>Omów ze mną tę ocenę: %1, %2: %3. Nad czym mam teraz popracować?</translation>
    </message>
    <message>
        <source>Go over a grade</source>
        <translation>Omów ze mną ocenę</translation>
    </message>
    <message>
        <source>Make me a revision plan for my upcoming tests</source>
        <translation>Zrób mi plan powtórek przed sprawdzianami</translation>
    </message>
    <message>
        <source>Explain my next homework topic simply</source>
        <translation>Wytłumacz prosto temat następnego zadania</translation>
    </message>
    <message>
        <source>Quiz me on a subject I have today</source>
        <translation>Zrób mi quiz z przedmiotu, który mam dziś</translation>
    </message>
    <message>
        <source>Help me understand a concept I&apos;m stuck on</source>
        <translation>Pomóż mi zrozumieć coś, czego nie łapię</translation>
    </message>
</context>
<context>
    <name>UndoBar</name>
    <message>
        <source>Undo</source>
        <translation>Cofnij</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
</context>
</TS>
