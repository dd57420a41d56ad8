<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
    <context>
        <name>AppInfo</name>
        <message>
            <source>Version %1.%2.%3</source>
            <translation>Version %1.%2.%3</translation>
        </message>
    </context>
    <context>
        <name>BuiltInPages</name>
        <message>
            <source>en</source>
            <extracomment>The language of the built-in pages, as an HTML lang attribute.</extracomment>
            <translation>de</translation>
        </message>
        <message>
            <source>Type an address into the address box and press Enter, or open a page from the File menu.</source>
            <translation>Geben Sie eine Adresse in das Adressfeld ein und drücken Sie die Eingabetaste, oder öffnen Sie eine Seite über das Menü „Datei“.</translation>
        </message>
        <message>
            <source>The &lt;a href="%1"&gt;search page&lt;/a&gt; sends a question to a search engine on the web.</source>
            <translation>Die &lt;a href="%1"&gt;Suchseite&lt;/a&gt; schickt eine Frage an eine Suchmaschine im Web.</translation>
        </message>
        <message>
            <source>Skyloft Search</source>
            <translation>Skyloft-Suche</translation>
        </message>
        <message>
            <source>Search the web</source>
            <translation>Im Web suchen</translation>
        </message>
        <message>
            <source>Search for</source>
            <translation>Suchen nach</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Your question goes to DuckDuckGo.</source>
            <translation>Ihre Frage geht an DuckDuckGo.</translation>
        </message>
    </context>
    <context>
        <name>CertificateErrorPage</name>
        <message>
            <source>The certificate was made out for another name.</source>
            <translation>Das Zertifikat wurde für einen anderen Namen ausgestellt.</translation>
        </message>
        <message>
            <source>The certificate has expired or is not valid yet.</source>
            <translation>Das Zertifikat ist abgelaufen oder noch nicht gültig.</translation>
        </message>
        <message>
            <source>The certificate was issued by an unknown issuer that this computer does not trust.</source>
            <translation>Das Zertifikat wurde von einem unbekannten Aussteller ausgestellt, dem dieser Computer nicht vertraut.</translation>
        </message>
        <message>
            <source>The certificate has been revoked by its issuer.</source>
            <translation>Das Zertifikat wurde von seinem Aussteller widerrufen.</translation>
        </message>
        <message>
            <source>The certificate is protected by weak cryptography.</source>
            <translation>Das Zertifikat ist nur durch schwache Verschlüsselung geschützt.</translation>
        </message>
        <message>
            <source>The certificate is not valid (%1).</source>
            <translation>Das Zertifikat ist nicht gültig (%1).</translation>
        </message>
        <message>
            <source>This connection is not private</source>
            <translation>Diese Verbindung ist nicht privat</translation>
        </message>
        <message>
            <source>en</source>
            <extracomment>The language of the built-in pages, as an HTML lang attribute.</extracomment>
            <translation>de</translation>
        </message>
        <message>
            <source>Skyloft did not open %1: its certificate, which should prove that the site is %1, was rejected.</source>
            <translation>Skyloft hat %1 nicht geöffnet: Sein Zertifikat, das beweisen soll, dass die Website %1 ist, wurde abgelehnt.</translation>
        </message>
        <message>
            <source>This site does not allow going on to it with a certificate like this.</source>
            <translation>Diese Website erlaubt nicht, mit einem solchen Zertifikat fortzufahren.</translation>
        </message>
        <message>
            <source>Someone may be trying to pass another site off as this one. Go on only if you know why its certificate is not valid.</source>
            <translation>Möglicherweise gibt jemand eine andere Website als diese aus. Fahren Sie nur fort, wenn Sie wissen, warum ihr Zertifikat nicht gültig ist.</translation>
        </message>
        <message>
            <source>Go on to %1 (unsafe)</source>
            <translation>Weiter zu %1 (unsicher)</translation>
        </message>
    </context>
    <context>
        <name>ClipPlayer</name>
        <message>
            <source>The media player cannot be loaded (%1)</source>
            <translation>Die Medienwiedergabe kann nicht geladen werden (%1)</translation>
        </message>
        <message>
            <source>Timed out opening the address</source>
            <translation>Zeitüberschreitung beim Öffnen der Adresse</translation>
        </message>
        <message>
            <source>Timed out waiting for sound</source>
            <translation>Zeitüberschreitung beim Warten auf Ton</translation>
        </message>
        <message>
            <source>Not a valid address</source>
            <translation>Keine gültige Adresse</translation>
        </message>
        <message>
            <source>Not an audio file</source>
            <translation>Keine Audiodatei</translation>
        </message>
        <message>
            <source>Cannot play this address</source>
            <translation>Diese Adresse kann nicht abgespielt werden</translation>
        </message>
        <message>
            <source>Error: %1</source>
            <translation>Fehler: %1</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>Verbinden …</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Gestoppt</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>Angehalten</translation>
        </message>
        <message>
            <source>Playing</source>
            <translation>Wiedergabe</translation>
        </message>
        <message>
            <source>Buffering...</source>
            <translation>Puffern …</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>Try 'skyloft --help' for more information.</source>
            <translation>Mit „skyloft --help“ erfahren Sie mehr.</translation>
        </message>
        <message>
            <source>skyloft: too many or too long addresses at once (at most %1 addresses, %2 bytes)
</source>
            <translation>skyloft: zu viele oder zu lange Adressen auf einmal (höchstens %1 Adressen, %2 Bytes)
</translation>
        </message>
        <message>
            <source>Usage: skyloft [OPTION]... [ADDRESS|FILE]...
Opens each address or file in a new browser window, in the order given;
without one, opens a window at the home page. A file or folder that exists
opens as its file:// address.

When Skyloft is already running with the same settings, the running
Skyloft opens the windows and comes to the front, and this command ends.

  -h, --help     show this help and exit
  -v, --version  show the version and exit

Qt's own options (such as -platform, -display or -style) are accepted, and
everything after --webEngineArgs goes to the web engine.
</source>
            <translation>Aufruf: skyloft [OPTION]... [ADRESSE|DATEI]...
Öffnet jede Adresse oder Datei in einem neuen Browserfenster, in der angegebenen
Reihenfolge; ohne Adresse ein Fenster mit der Startseite. Eine vorhandene Datei
oder ein vorhandener Ordner wird als file://-Adresse geöffnet.

Läuft Skyloft bereits mit denselben Einstellungen, öffnet das laufende Skyloft
die Fenster und kommt nach vorn, und dieser Befehl endet.

  -h, --help     diese Hilfe zeigen und beenden
  -v, --version  die Version zeigen und beenden

Qts eigene Optionen (etwa -platform, -display oder -style) werden angenommen,
und alles nach --webEngineArgs geht an die Web-Engine.
</translation>
        </message>
    </context>
    <context>
        <name>EngineQuestionDialogs</name>
        <message>
            <source>Save File</source>
            <translation>Datei speichern</translation>
        </message>
        <message>
            <source>Log In</source>
            <translation>Anmelden</translation>
        </message>
        <message>
            <source>%1 asks for a user name and password.</source>
            <translation>%1 verlangt einen Benutzernamen und ein Passwort.</translation>
        </message>
        <message>
            <source>The site says: "%1"</source>
            <translation>Die Website sagt: „%1“</translation>
        </message>
        <message>
            <source>The connection is not encrypted: others could read the password.</source>
            <translation>Die Verbindung ist nicht verschlüsselt: Andere könnten das Passwort mitlesen.</translation>
        </message>
        <message>
            <source>&amp;User name:</source>
            <translation>&amp;Benutzername:</translation>
        </message>
        <message>
            <source>&amp;Password:</source>
            <translation>&amp;Passwort:</translation>
        </message>
    </context>
    <context>
        <name>FindBar</name>
        <message>
            <source>Fi&amp;nd:</source>
            <translation>Su&amp;chen:</translation>
        </message>
        <message>
            <source>Previous</source>
            <translation>Vorheriger Treffer</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Nächster Treffer</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>%1 of %2</source>
            <translation>%1 von %2</translation>
        </message>
        <message>
            <source>No matches</source>
            <translation>Keine Treffer</translation>
        </message>
    </context>
    <context>
        <name>InstanceChannel</name>
        <message>
            <source>no runtime folder</source>
            <translation>kein Laufzeitordner</translation>
        </message>
        <message>
            <source>%1: not a folder of this user's own</source>
            <translation>%1: kein eigener Ordner dieses Benutzers</translation>
        </message>
    </context>
    <context>
        <name>LinkBubble</name>
        <message>
            <source>Link address</source>
            <translation>Linkadresse</translation>
        </message>
    </context>
    <context>
        <name>NotRespondingBar</name>
        <message>
            <source>Page not responding</source>
            <translation>Seite reagiert nicht</translation>
        </message>
        <message>
            <source>This page is not responding.</source>
            <translation>Diese Seite reagiert nicht.</translation>
        </message>
        <message>
            <source>End page</source>
            <translation>Seite beenden</translation>
        </message>
    </context>
    <context>
        <name>PermissionBar</name>
        <message>
            <source>%1 wants to know your location.</source>
            <translation>%1 möchte Ihren Standort wissen.</translation>
        </message>
        <message>
            <source>%1 wants to show notifications.</source>
            <translation>%1 möchte Benachrichtigungen anzeigen.</translation>
        </message>
        <message>
            <source>%1 wants to use your camera.</source>
            <translation>%1 möchte Ihre Kamera verwenden.</translation>
        </message>
        <message>
            <source>%1 wants to use your microphone.</source>
            <translation>%1 möchte Ihr Mikrofon verwenden.</translation>
        </message>
        <message>
            <source>%1 wants to use your camera and microphone.</source>
            <translation>%1 möchte Ihre Kamera und Ihr Mikrofon verwenden.</translation>
        </message>
        <message>
            <source>%1 wants to see your screen.</source>
            <translation>%1 möchte Ihren Bildschirm sehen.</translation>
        </message>
        <message>
            <source>%1 wants to hide and hold your mouse pointer.</source>
            <translation>%1 möchte Ihren Mauszeiger ausblenden und festhalten.</translation>
        </message>
        <message>
            <source>%1 wants to read your clipboard.</source>
            <translation>%1 möchte Ihre Zwischenablage lesen.</translation>
        </message>
        <message>
            <source>Permission question</source>
            <translation>Frage nach einer Berechtigung</translation>
        </message>
        <message>
            <source>A&amp;llow</source>
            <translation>&amp;Zulassen</translation>
        </message>
        <message>
            <source>Allow</source>
            <translation>Zulassen</translation>
        </message>
        <message>
            <source>&amp;Block</source>
            <translation>&amp;Blockieren</translation>
        </message>
        <message>
            <source>Block</source>
            <translation>Blockieren</translation>
        </message>
        <message>
            <source>&amp;Remember</source>
            <translation>&amp;Merken</translation>
        </message>
        <message>
            <source>Remember this answer</source>
            <translation>Diese Antwort merken</translation>
        </message>
        <message>
            <source>Close the question</source>
            <translation>Frage schließen</translation>
        </message>
    </context>
    <context>
        <name>PluginLauncher</name>
        <message>
            <source>Plugin</source>
            <translation>Plug-in</translation>
        </message>
        <message>
            <source>Plugin Not Found Should I download it</source>
            <translation>Plug-in nicht gefunden. Soll ich es herunterladen?</translation>
        </message>
    </context>
    <context>
        <name>RealAudioControl</name>
        <message>
            <source>Player status</source>
            <translation>Wiedergabestatus</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Abspielen</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stopp</translation>
        </message>
        <message>
            <source>Volume</source>
            <translation>Lautstärke</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
    </context>
    <context>
        <name>RestoreOffer</name>
        <message>
            <source>Restore windows</source>
            <translation>Fenster wiederherstellen</translation>
        </message>
        <message>
            <source>Do&amp;n't Restore</source>
            <translation>&amp;Nicht wiederherstellen</translation>
        </message>
        <message>
            <source>Don't Restore</source>
            <translation>Nicht wiederherstellen</translation>
        </message>
        <message>
            <source>C&amp;lose</source>
            <translation>Schl&amp;ießen</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Skyloft did not close properly.</source>
            <translation>Skyloft wurde nicht ordnungsgemäß beendet.</translation>
        </message>
        <message numerus="yes">
            <source>&amp;Restore %n window(s)</source>
            <translation>
                <numerusform>%n Fenster &amp;wiederherstellen</numerusform>
                <numerusform>%n Fenster &amp;wiederherstellen</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Restore %n window(s)</source>
            <translation>
                <numerusform>%n Fenster wiederherstellen</numerusform>
                <numerusform>%n Fenster wiederherstellen</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n more...</source>
            <translation>
                <numerusform>%n weitere …</numerusform>
                <numerusform>%n weitere …</numerusform>
            </translation>
        </message>
        <message>
            <source>Not everything could be restored:</source>
            <translation>Nicht alles konnte wiederhergestellt werden:</translation>
        </message>
        <message>
            <source>Not everything could be restored</source>
            <translation>Nicht alles konnte wiederhergestellt werden</translation>
        </message>
    </context>
    <context>
        <name>SessionState</name>
        <message>
            <source>Window %1</source>
            <translation>Fenster %1</translation>
        </message>
        <message>
            <source>Window %1 (%2)</source>
            <translation>Fenster %1 (%2)</translation>
        </message>
        <message>
            <source>too large to be read</source>
            <translation>zu groß zum Lesen</translation>
        </message>
        <message>
            <source>damaged</source>
            <translation>beschädigt</translation>
        </message>
        <message>
            <source>its address is too long</source>
            <translation>seine Adresse ist zu lang</translation>
        </message>
        <message>
            <source>its address cannot be opened</source>
            <translation>seine Adresse kann nicht geöffnet werden</translation>
        </message>
        <message>
            <source>its Back and Forward pages</source>
            <translation>seine Seiten für Zurück und Vorwärts</translation>
        </message>
        <message>
            <source>its place</source>
            <translation>seine Position</translation>
        </message>
        <message>
            <source>its zoom</source>
            <translation>seinen Zoom</translation>
        </message>
        <message>
            <source>without %1</source>
            <translation>ohne %1</translation>
        </message>
        <message>
            <source>, </source>
            <translation>, </translation>
        </message>
        <message>
            <source>The list of kept windows is damaged.</source>
            <translation>Die Liste der aufbewahrten Fenster ist beschädigt.</translation>
        </message>
        <message numerus="yes">
            <source>%n more window(s) beyond the first %1 were not restored.</source>
            <translation>
                <numerusform>%n weiteres Fenster nach den ersten %1 wurde nicht wiederhergestellt.</numerusform>
                <numerusform>%n weitere Fenster nach den ersten %1 wurden nicht wiederhergestellt.</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 was not restored: %2.</source>
            <translation>%1 wurde nicht wiederhergestellt: %2.</translation>
        </message>
        <message>
            <source>%1 was restored %2.</source>
            <translation>%1 wurde wiederhergestellt, %2.</translation>
        </message>
    </context>
    <context>
        <name>SettingsCommand</name>
        <message numerus="yes">
            <source>the settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
            <translation>
                <numerusform>die Einstellungen waren beschädigt; %n davon wurde wiederhergestellt; die beschädigte Datei liegt unter %1</numerusform>
                <numerusform>die Einstellungen waren beschädigt; %n davon wurden wiederhergestellt; die beschädigte Datei liegt unter %1</numerusform>
            </translation>
        </message>
        <message>
            <source>usage: skyloft-settings get SECTION KEY [DEFAULT] | set SECTION KEY VALUE | list [SECTION]</source>
            <translation>Aufruf: skyloft-settings get ABSCHNITT SCHLÜSSEL [VORGABE] | set ABSCHNITT SCHLÜSSEL WERT | list [ABSCHNITT]</translation>
        </message>
        <message>
            <source>cannot read the settings</source>
            <translation>die Einstellungen können nicht gelesen werden</translation>
        </message>
        <message>
            <source>the value was not stored</source>
            <translation>der Wert wurde nicht gespeichert</translation>
        </message>
    </context>
    <context>
        <name>SettingsDatabase</name>
        <message>
            <source>%1 is a folder, not a settings file</source>
            <translation>%1 ist ein Ordner, keine Einstellungsdatei</translation>
        </message>
        <message>
            <source>%1 is damaged</source>
            <translation>%1 ist beschädigt</translation>
        </message>
        <message>
            <source>cannot move the damaged %1 aside</source>
            <translation>die beschädigte Datei %1 kann nicht beiseitegelegt werden</translation>
        </message>
        <message>
            <source>cannot create %1: %2</source>
            <translation>%1 kann nicht angelegt werden: %2</translation>
        </message>
        <message>
            <source>%1 is empty: its settings were lost</source>
            <translation>%1 ist leer: Die Einstellungen darin sind verloren</translation>
        </message>
    </context>
    <context>
        <name>SettingsFailure</name>
        <message>
            <source>the disk that holds %1 is full</source>
            <translation>der Datenträger mit %1 ist voll</translation>
        </message>
        <message>
            <source>%1 is read-only</source>
            <translation>%1 ist schreibgeschützt</translation>
        </message>
        <message>
            <source>%1 is kept busy by another program</source>
            <translation>%1 wird von einem anderen Programm belegt</translation>
        </message>
        <message>
            <source>%1 is damaged or not a settings file</source>
            <translation>%1 ist beschädigt oder keine Einstellungsdatei</translation>
        </message>
        <message>
            <source>%1 is on a read-only disk</source>
            <translation>%1 liegt auf einem schreibgeschützten Datenträger</translation>
        </message>
        <message>
            <source>no permission to write %1</source>
            <translation>keine Berechtigung, %1 zu schreiben</translation>
        </message>
    </context>
    <context>
        <name>SitePermissionsDialog</name>
        <message>
            <source>Site Permissions</source>
            <translation>Website-Berechtigungen</translation>
        </message>
        <message>
            <source>&amp;Answers kept for sites:</source>
            <translation>&amp;Gemerkte Antworten für Websites:</translation>
        </message>
        <message>
            <source>Site</source>
            <translation>Website</translation>
        </message>
        <message>
            <source>Permission</source>
            <translation>Berechtigung</translation>
        </message>
        <message>
            <source>Answer</source>
            <translation>Antwort</translation>
        </message>
        <message>
            <source>Answers kept for sites</source>
            <translation>Gemerkte Antworten für Websites</translation>
        </message>
        <message>
            <source>&amp;Remove</source>
            <translation>&amp;Entfernen</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Entfernen</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Location</source>
            <translation>Standort</translation>
        </message>
        <message>
            <source>Notifications</source>
            <translation>Benachrichtigungen</translation>
        </message>
        <message>
            <source>Camera</source>
            <translation>Kamera</translation>
        </message>
        <message>
            <source>Microphone</source>
            <translation>Mikrofon</translation>
        </message>
        <message>
            <source>Camera and microphone</source>
            <translation>Kamera und Mikrofon</translation>
        </message>
        <message>
            <source>Screen sharing</source>
            <translation>Bildschirmfreigabe</translation>
        </message>
        <message>
            <source>Mouse pointer lock</source>
            <translation>Mauszeiger-Sperre</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>Zwischenablage</translation>
        </message>
        <message>
            <source>Allow</source>
            <translation>Zulassen</translation>
        </message>
        <message>
            <source>Block</source>
            <translation>Blockieren</translation>
        </message>
    </context>
    <context>
        <name>Startup</name>
        <message>
            <source>skyloft: Skyloft is running with the same settings (process %1) but does not answer.
</source>
            <translation>skyloft: Skyloft läuft bereits mit denselben Einstellungen (Prozess %1), antwortet aber nicht.
</translation>
        </message>
        <message>
            <source>skyloft: cannot make sure that only one Skyloft runs with these settings (%1); starting anyway.
</source>
            <translation>skyloft: Es lässt sich nicht sicherstellen, dass nur ein Skyloft mit diesen Einstellungen läuft (%1); es startet trotzdem.
</translation>
        </message>
    </context>
    <context>
        <name>StoreNotice</name>
        <message>
            <source>Settings are not being saved: %1</source>
            <translation>Einstellungen werden nicht gespeichert: %1</translation>
        </message>
        <message>
            <source>%1: settings are not being saved</source>
            <translation>%1: Einstellungen werden nicht gespeichert</translation>
        </message>
        <message numerus="yes">
            <source>Settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
            <translation>
                <numerusform>Einstellungen waren beschädigt; %n davon wurde wiederhergestellt; die beschädigte Datei liegt unter %1</numerusform>
                <numerusform>Einstellungen waren beschädigt; %n davon wurden wiederhergestellt; die beschädigte Datei liegt unter %1</numerusform>
            </translation>
        </message>
        <message>
            <source>A folder in the file's place</source>
            <translation>Ein Ordner anstelle der Datei</translation>
        </message>
        <message>
            <source>Read-only disk</source>
            <translation>Schreibgeschützter Datenträger</translation>
        </message>
        <message>
            <source>No permission to write</source>
            <translation>Keine Schreibberechtigung</translation>
        </message>
        <message>
            <source>Read-only file</source>
            <translation>Schreibgeschützte Datei</translation>
        </message>
        <message>
            <source>Disk full</source>
            <translation>Datenträger voll</translation>
        </message>
        <message>
            <source>File in use by another program</source>
            <translation>Datei von einem anderen Programm belegt</translation>
        </message>
        <message>
            <source>Damaged file</source>
            <translation>Beschädigte Datei</translation>
        </message>
    </context>
    <context>
        <name>WebEngineDownloadWindow</name>
        <message>
            <source>the server sent less than it announced</source>
            <translation>der Server hat weniger geschickt als angekündigt</translation>
        </message>
        <message>
            <source>the server sent the download elsewhere</source>
            <translation>der Server hat den Download woandershin umgeleitet</translation>
        </message>
        <message>
            <source>reason %1</source>
            <translation>Grund %1</translation>
        </message>
        <message>
            <source>Downloads</source>
            <translation>Downloads</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Saving... %1 KiB</source>
            <translation>Speichern … %1 KiB</translation>
        </message>
        <message>
            <source>Saved</source>
            <translation>Gespeichert</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>Abgebrochen</translation>
        </message>
        <message>
            <source>Failed: %1</source>
            <translation>Fehlgeschlagen: %1</translation>
        </message>
    </context>
    <context>
        <name>WebEngineFullScreen</name>
        <message>
            <source>Press Esc to leave full screen</source>
            <translation>Drücken Sie Esc, um den Vollbildmodus zu verlassen</translation>
        </message>
    </context>
    <context>
        <name>WebEngineNotifications</name>
        <message>
            <source>Skyloft</source>
            <translation>Skyloft</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>Öffnen</translation>
        </message>
    </context>
    <context>
        <name>frmAbout</name>
        <message>
            <source>About Skyloft</source>
            <translation>Über Skyloft</translation>
        </message>
        <message>
            <source>Skyloft icon</source>
            <translation>Skyloft-Symbol</translation>
        </message>
        <message>
            <source>Application Title</source>
            <translation>Programmtitel</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>Web Browser for Microsoft windows 95 and 98</source>
            <translation>Webbrowser für Microsoft Windows 95 und 98</translation>
        </message>
        <message>
            <source>Skyloft may be copied and shared freely, whole and unchanged. It comes with no warranty of any kind.</source>
            <translation>Skyloft darf frei kopiert und weitergegeben werden, vollständig und unverändert. Es kommt ohne jede Gewährleistung.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>frmBrowser</name>
        <message>
            <source>Back</source>
            <translation>Zurück</translation>
        </message>
        <message>
            <source>Forward</source>
            <translation>Vor</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stopp</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Neu laden</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>Startseite</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>&amp;Address:</source>
            <translation>&amp;Adresse:</translation>
        </message>
        <message>
            <source>loading</source>
            <translation>wird geladen</translation>
        </message>
        <message>
            <source>Working...</source>
            <translation>Arbeitet …</translation>
        </message>
        <message>
            <source>Real Audio</source>
            <translation>Real Audio</translation>
        </message>
        <message>
            <source>Plugin</source>
            <translation>Plug-in</translation>
        </message>
        <message>
            <source>Navigation</source>
            <translation>Navigation</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>Seite</translation>
        </message>
        <message>
            <source>Loading progress</source>
            <translation>Ladefortschritt</translation>
        </message>
        <message>
            <source>Page activity</source>
            <translation>Seitenaktivität</translation>
        </message>
        <message>
            <source>done</source>
            <translation>fertig</translation>
        </message>
    </context>
    <context>
        <name>frmMain</name>
        <message>
            <source>&amp;File</source>
            <translation>Da&amp;tei</translation>
        </message>
        <message>
            <source>&amp;New</source>
            <translation>&amp;Neu</translation>
        </message>
        <message>
            <source>&amp;Open</source>
            <translation>Ö&amp;ffnen</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>An&amp;sicht</translation>
        </message>
        <message>
            <source>&amp;Toolbar</source>
            <translation>&amp;Werkzeugleiste</translation>
        </message>
        <message>
            <source>Status &amp;Bar</source>
            <translation>&amp;Statusleiste</translation>
        </message>
        <message>
            <source>&amp;Window</source>
            <translation>&amp;Fenster</translation>
        </message>
        <message>
            <source>&amp;New Window</source>
            <translation>&amp;Neues Fenster</translation>
        </message>
        <message>
            <source>&amp;Cascade</source>
            <translation>&amp;Überlappend</translation>
        </message>
        <message>
            <source>Tile &amp;Horizontal</source>
            <translation>&amp;Horizontal anordnen</translation>
        </message>
        <message>
            <source>Tile &amp;Vertical</source>
            <translation>&amp;Vertikal anordnen</translation>
        </message>
        <message>
            <source>&amp;Arrange Icons</source>
            <translation>S&amp;ymbole anordnen</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>&amp;About Skyloft...</source>
            <translation>Ü&amp;ber Skyloft …</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Datum</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Uhrzeit</translation>
        </message>
        <message>
            <source>Reopen &amp;Closed Window</source>
            <translation>&amp;Geschlossenes Fenster wieder öffnen</translation>
        </message>
        <message>
            <source>&amp;Print...</source>
            <translation>Dr&amp;ucken …</translation>
        </message>
        <message>
            <source>Print Pre&amp;view...</source>
            <translation>Druck&amp;vorschau …</translation>
        </message>
        <message>
            <source>&amp;Reopen Windows at Start</source>
            <translation>Fenster beim Start wieder&amp;herstellen</translation>
        </message>
        <message>
            <source>&amp;Full Screen</source>
            <translation>&amp;Vollbild</translation>
        </message>
        <message>
            <source>Site &amp;Permissions...</source>
            <translation>Website-&amp;Berechtigungen...</translation>
        </message>
    </context>
    <context>
        <name>frmSplash</name>
        <message>
            <source>Platform</source>
            <translation>Plattform</translation>
        </message>
        <message>
            <source>Free to copy and share under the project's licence.</source>
            <translation>Frei zu kopieren und weiterzugeben nach der Lizenz des Projekts.</translation>
        </message>
        <message>
            <source>This program comes with no warranty. It fetches pages from the sites you visit; be careful with what you download.</source>
            <translation>Dieses Programm kommt ohne Gewährleistung. Es lädt Seiten von den Websites, die Sie besuchen; seien Sie vorsichtig mit dem, was Sie herunterladen.</translation>
        </message>
    </context>
    <context>
        <name>frmopen</name>
        <message>
            <source>Open Page</source>
            <translation>Seite öffnen</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>&amp;Open</source>
            <translation>Ö&amp;ffnen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>Abb&amp;rechen</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Durchsuchen</translation>
        </message>
        <message>
            <source>All Files (*.html) (*.html)</source>
            <translation>Alle Dateien (*.html) (*.html)</translation>
        </message>
    </context>
    <context>
        <name>realaudio1</name>
        <message>
            <source>Real Audio</source>
            <translation>Real Audio</translation>
        </message>
    </context>
    <context>
        <name>toolbar</name>
        <message>
            <source>Web Tool</source>
            <translation>Web-Werkzeug</translation>
        </message>
        <message>
            <source>Sites</source>
            <translation>Websites</translation>
        </message>
        <message>
            <source>Popup</source>
            <translation>Kontextmenü</translation>
        </message>
        <message>
            <source>Open Site</source>
            <translation>Website öffnen</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Aktualisieren</translation>
        </message>
        <message>
            <source>Remove site</source>
            <translation>Website entfernen</translation>
        </message>
    </context>
</TS>
