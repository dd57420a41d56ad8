<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
            <translation>fr</translation>
        </message>
        <message>
            <source>Type an address into the address box and press Enter, or open a page from the File menu.</source>
            <translation>Saisissez une adresse dans la zone d’adresse et appuyez sur Entrée, ou ouvrez une page depuis le menu « Fichier ».</translation>
        </message>
        <message>
            <source>The &lt;a href="%1"&gt;search page&lt;/a&gt; sends a question to a search engine on the web.</source>
            <translation>La &lt;a href="%1"&gt;page de recherche&lt;/a&gt; envoie une question à un moteur de recherche sur le Web.</translation>
        </message>
        <message>
            <source>Skyloft Search</source>
            <translation>Recherche Skyloft</translation>
        </message>
        <message>
            <source>Search the web</source>
            <translation>Rechercher sur le Web</translation>
        </message>
        <message>
            <source>Search for</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>Your question goes to DuckDuckGo.</source>
            <translation>Votre question est envoyée à DuckDuckGo.</translation>
        </message>
    </context>
    <context>
        <name>CertificateErrorPage</name>
        <message>
            <source>The certificate was made out for another name.</source>
            <translation>Le certificat a été établi pour un autre nom.</translation>
        </message>
        <message>
            <source>The certificate has expired or is not valid yet.</source>
            <translation>Le certificat a expiré ou n’est pas encore valide.</translation>
        </message>
        <message>
            <source>The certificate was issued by an unknown issuer that this computer does not trust.</source>
            <translation>Le certificat a été délivré par un émetteur inconnu auquel cet ordinateur ne fait pas confiance.</translation>
        </message>
        <message>
            <source>The certificate has been revoked by its issuer.</source>
            <translation>Le certificat a été révoqué par son émetteur.</translation>
        </message>
        <message>
            <source>The certificate is protected by weak cryptography.</source>
            <translation>Le certificat n’est protégé que par une cryptographie faible.</translation>
        </message>
        <message>
            <source>The certificate is not valid (%1).</source>
            <translation>Le certificat n’est pas valide (%1).</translation>
        </message>
        <message>
            <source>This connection is not private</source>
            <translation>Cette connexion n’est pas privée</translation>
        </message>
        <message>
            <source>en</source>
            <extracomment>The language of the built-in pages, as an HTML lang attribute.</extracomment>
            <translation>fr</translation>
        </message>
        <message>
            <source>Skyloft did not open %1: its certificate, which should prove that the site is %1, was rejected.</source>
            <translation>Skyloft n’a pas ouvert %1 : son certificat, qui devrait prouver que le site est bien %1, a été refusé.</translation>
        </message>
        <message>
            <source>This site does not allow going on to it with a certificate like this.</source>
            <translation>Ce site ne permet pas de continuer avec un tel certificat.</translation>
        </message>
        <message>
            <source>Someone may be trying to pass another site off as this one. Go on only if you know why its certificate is not valid.</source>
            <translation>Quelqu’un essaie peut-être de faire passer un autre site pour celui-ci. Ne continuez que si vous savez pourquoi son certificat n’est pas valide.</translation>
        </message>
        <message>
            <source>Go on to %1 (unsafe)</source>
            <translation>Continuer vers %1 (dangereux)</translation>
        </message>
    </context>
    <context>
        <name>ClipPlayer</name>
        <message>
            <source>The media player cannot be loaded (%1)</source>
            <translation>Le lecteur multimédia ne peut pas être chargé (%1)</translation>
        </message>
        <message>
            <source>Timed out opening the address</source>
            <translation>Délai dépassé à l’ouverture de l’adresse</translation>
        </message>
        <message>
            <source>Timed out waiting for sound</source>
            <translation>Délai dépassé en attendant le son</translation>
        </message>
        <message>
            <source>Not a valid address</source>
            <translation>Adresse non valide</translation>
        </message>
        <message>
            <source>Not an audio file</source>
            <translation>Pas un fichier audio</translation>
        </message>
        <message>
            <source>Cannot play this address</source>
            <translation>Impossible de lire cette adresse</translation>
        </message>
        <message>
            <source>Error: %1</source>
            <translation>Erreur : %1</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>Connexion…</translation>
        </message>
        <message>
            <source>Stopped</source>
            <translation>Arrêté</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>En pause</translation>
        </message>
        <message>
            <source>Playing</source>
            <translation>Lecture</translation>
        </message>
        <message>
            <source>Buffering...</source>
            <translation>Mise en mémoire tampon…</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>Try 'skyloft --help' for more information.</source>
            <translation>Essayez « skyloft --help » pour plus d’informations.</translation>
        </message>
        <message>
            <source>skyloft: too many or too long addresses at once (at most %1 addresses, %2 bytes)
</source>
            <translation>skyloft : trop d’adresses à la fois, ou trop longues (au plus %1 adresses, %2 octets)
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
            <translation>Usage : skyloft [OPTION]... [ADRESSE|FICHIER]...
Ouvre chaque adresse ou fichier dans une nouvelle fenêtre de navigation, dans
l’ordre donné ; sans adresse, ouvre une fenêtre sur la page d’accueil. Un fichier
ou un dossier existant s’ouvre à son adresse file://.

Si Skyloft tourne déjà avec les mêmes paramètres, le Skyloft en cours ouvre les
fenêtres et passe au premier plan, et cette commande se termine.

  -h, --help     affiche cette aide et quitte
  -v, --version  affiche la version et quitte

Les options propres à Qt (comme -platform, -display ou -style) sont acceptées,
et tout ce qui suit --webEngineArgs va au moteur Web.
</translation>
        </message>
    </context>
    <context>
        <name>EngineQuestionDialogs</name>
        <message>
            <source>Save File</source>
            <translation>Enregistrer le fichier</translation>
        </message>
        <message>
            <source>Log In</source>
            <translation>Connexion</translation>
        </message>
        <message>
            <source>%1 asks for a user name and password.</source>
            <translation>%1 demande un nom d’utilisateur et un mot de passe.</translation>
        </message>
        <message>
            <source>The site says: "%1"</source>
            <translation>Le site indique : « %1 »</translation>
        </message>
        <message>
            <source>The connection is not encrypted: others could read the password.</source>
            <translation>La connexion n’est pas chiffrée : d’autres pourraient lire le mot de passe.</translation>
        </message>
        <message>
            <source>&amp;User name:</source>
            <translation>Nom d’&amp;utilisateur :</translation>
        </message>
        <message>
            <source>&amp;Password:</source>
            <translation>&amp;Mot de passe :</translation>
        </message>
    </context>
    <context>
        <name>FindBar</name>
        <message>
            <source>Fi&amp;nd:</source>
            <translation>&amp;Rechercher :</translation>
        </message>
        <message>
            <source>Previous</source>
            <translation>Précédent</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Suivant</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>%1 of %2</source>
            <translation>%1 sur %2</translation>
        </message>
        <message>
            <source>No matches</source>
            <translation>Aucun résultat</translation>
        </message>
    </context>
    <context>
        <name>InstanceChannel</name>
        <message>
            <source>no runtime folder</source>
            <translation>aucun dossier d’exécution</translation>
        </message>
        <message>
            <source>%1: not a folder of this user's own</source>
            <translation>%1 : pas un dossier propre à cet utilisateur</translation>
        </message>
    </context>
    <context>
        <name>LinkBubble</name>
        <message>
            <source>Link address</source>
            <translation>Adresse du lien</translation>
        </message>
    </context>
    <context>
        <name>NotRespondingBar</name>
        <message>
            <source>Page not responding</source>
            <translation>La page ne répond pas</translation>
        </message>
        <message>
            <source>This page is not responding.</source>
            <translation>Cette page ne répond pas.</translation>
        </message>
        <message>
            <source>End page</source>
            <translation>Arrêter la page</translation>
        </message>
    </context>
    <context>
        <name>PermissionBar</name>
        <message>
            <source>%1 wants to know your location.</source>
            <translation>%1 veut connaître votre position.</translation>
        </message>
        <message>
            <source>%1 wants to show notifications.</source>
            <translation>%1 veut afficher des notifications.</translation>
        </message>
        <message>
            <source>%1 wants to use your camera.</source>
            <translation>%1 veut utiliser votre caméra.</translation>
        </message>
        <message>
            <source>%1 wants to use your microphone.</source>
            <translation>%1 veut utiliser votre micro.</translation>
        </message>
        <message>
            <source>%1 wants to use your camera and microphone.</source>
            <translation>%1 veut utiliser votre caméra et votre micro.</translation>
        </message>
        <message>
            <source>%1 wants to see your screen.</source>
            <translation>%1 veut voir votre écran.</translation>
        </message>
        <message>
            <source>%1 wants to hide and hold your mouse pointer.</source>
            <translation>%1 veut masquer et bloquer votre pointeur de souris.</translation>
        </message>
        <message>
            <source>%1 wants to read your clipboard.</source>
            <translation>%1 veut lire votre presse-papiers.</translation>
        </message>
        <message>
            <source>Permission question</source>
            <translation>Demande d’autorisation</translation>
        </message>
        <message>
            <source>A&amp;llow</source>
            <translation>Au&amp;toriser</translation>
        </message>
        <message>
            <source>Allow</source>
            <translation>Autoriser</translation>
        </message>
        <message>
            <source>&amp;Block</source>
            <translation>&amp;Bloquer</translation>
        </message>
        <message>
            <source>Block</source>
            <translation>Bloquer</translation>
        </message>
        <message>
            <source>&amp;Remember</source>
            <translation>&amp;Mémoriser</translation>
        </message>
        <message>
            <source>Remember this answer</source>
            <translation>Mémoriser cette réponse</translation>
        </message>
        <message>
            <source>Close the question</source>
            <translation>Fermer la demande</translation>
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
            <translation>Plug-in introuvable. Faut-il le télécharger ?</translation>
        </message>
    </context>
    <context>
        <name>RealAudioControl</name>
        <message>
            <source>Player status</source>
            <translation>État du lecteur</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Lire</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Arrêt</translation>
        </message>
        <message>
            <source>Volume</source>
            <translation>Volume</translation>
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
            <translation>Restaurer les fenêtres</translation>
        </message>
        <message>
            <source>Do&amp;n't Restore</source>
            <translation>Ne &amp;pas restaurer</translation>
        </message>
        <message>
            <source>Don't Restore</source>
            <translation>Ne pas restaurer</translation>
        </message>
        <message>
            <source>C&amp;lose</source>
            <translation>Fer&amp;mer</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Skyloft did not close properly.</source>
            <translation>Skyloft ne s’est pas fermé correctement.</translation>
        </message>
        <message numerus="yes">
            <source>&amp;Restore %n window(s)</source>
            <translation>
                <numerusform>&amp;Restaurer %n fenêtre</numerusform>
                <numerusform>&amp;Restaurer %n fenêtres</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Restore %n window(s)</source>
            <translation>
                <numerusform>Restaurer %n fenêtre</numerusform>
                <numerusform>Restaurer %n fenêtres</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n more...</source>
            <translation>
                <numerusform>%n de plus…</numerusform>
                <numerusform>%n de plus…</numerusform>
            </translation>
        </message>
        <message>
            <source>Not everything could be restored:</source>
            <translation>Tout n’a pas pu être restauré :</translation>
        </message>
        <message>
            <source>Not everything could be restored</source>
            <translation>Tout n’a pas pu être restauré</translation>
        </message>
    </context>
    <context>
        <name>SessionState</name>
        <message>
            <source>Window %1</source>
            <translation>Fenêtre %1</translation>
        </message>
        <message>
            <source>Window %1 (%2)</source>
            <translation>Fenêtre %1 (%2)</translation>
        </message>
        <message>
            <source>too large to be read</source>
            <translation>trop grande pour être lue</translation>
        </message>
        <message>
            <source>damaged</source>
            <translation>endommagée</translation>
        </message>
        <message>
            <source>its address is too long</source>
            <translation>son adresse est trop longue</translation>
        </message>
        <message>
            <source>its address cannot be opened</source>
            <translation>son adresse ne peut pas être ouverte</translation>
        </message>
        <message>
            <source>its Back and Forward pages</source>
            <translation>ses pages Précédent et Suivant</translation>
        </message>
        <message>
            <source>its place</source>
            <translation>sa position</translation>
        </message>
        <message>
            <source>its zoom</source>
            <translation>son zoom</translation>
        </message>
        <message>
            <source>without %1</source>
            <translation>sans %1</translation>
        </message>
        <message>
            <source>, </source>
            <translation>, </translation>
        </message>
        <message>
            <source>The list of kept windows is damaged.</source>
            <translation>La liste des fenêtres conservées est endommagée.</translation>
        </message>
        <message numerus="yes">
            <source>%n more window(s) beyond the first %1 were not restored.</source>
            <translation>
                <numerusform>%n fenêtre de plus au-delà des %1 premières n’a pas été restaurée.</numerusform>
                <numerusform>%n fenêtres de plus au-delà des %1 premières n’ont pas été restaurées.</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 was not restored: %2.</source>
            <translation>%1 n’a pas été restaurée : %2.</translation>
        </message>
        <message>
            <source>%1 was restored %2.</source>
            <translation>%1 a été restaurée %2.</translation>
        </message>
    </context>
    <context>
        <name>SettingsCommand</name>
        <message numerus="yes">
            <source>the settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
            <translation>
                <numerusform>les paramètres étaient endommagés ; %n a été récupéré ; le fichier endommagé est conservé sous %1</numerusform>
                <numerusform>les paramètres étaient endommagés ; %n ont été récupérés ; le fichier endommagé est conservé sous %1</numerusform>
            </translation>
        </message>
        <message>
            <source>usage: skyloft-settings get SECTION KEY [DEFAULT] | set SECTION KEY VALUE | list [SECTION]</source>
            <translation>usage : skyloft-settings get SECTION CLÉ [DÉFAUT] | set SECTION CLÉ VALEUR | list [SECTION]</translation>
        </message>
        <message>
            <source>cannot read the settings</source>
            <translation>impossible de lire les paramètres</translation>
        </message>
        <message>
            <source>the value was not stored</source>
            <translation>la valeur n’a pas été enregistrée</translation>
        </message>
    </context>
    <context>
        <name>SettingsDatabase</name>
        <message>
            <source>%1 is a folder, not a settings file</source>
            <translation>%1 est un dossier, pas un fichier de paramètres</translation>
        </message>
        <message>
            <source>%1 is damaged</source>
            <translation>%1 est endommagé</translation>
        </message>
        <message>
            <source>cannot move the damaged %1 aside</source>
            <translation>impossible de mettre de côté le fichier endommagé %1</translation>
        </message>
        <message>
            <source>cannot create %1: %2</source>
            <translation>impossible de créer %1 : %2</translation>
        </message>
        <message>
            <source>%1 is empty: its settings were lost</source>
            <translation>%1 est vide : ses paramètres ont été perdus</translation>
        </message>
    </context>
    <context>
        <name>SettingsFailure</name>
        <message>
            <source>the disk that holds %1 is full</source>
            <translation>le disque qui contient %1 est plein</translation>
        </message>
        <message>
            <source>%1 is read-only</source>
            <translation>%1 est en lecture seule</translation>
        </message>
        <message>
            <source>%1 is kept busy by another program</source>
            <translation>%1 est occupé par un autre programme</translation>
        </message>
        <message>
            <source>%1 is damaged or not a settings file</source>
            <translation>%1 est endommagé ou n’est pas un fichier de paramètres</translation>
        </message>
        <message>
            <source>%1 is on a read-only disk</source>
            <translation>%1 se trouve sur un disque en lecture seule</translation>
        </message>
        <message>
            <source>no permission to write %1</source>
            <translation>pas le droit d’écrire %1</translation>
        </message>
    </context>
    <context>
        <name>SitePermissionsDialog</name>
        <message>
            <source>Site Permissions</source>
            <translation>Autorisations des sites</translation>
        </message>
        <message>
            <source>&amp;Answers kept for sites:</source>
            <translation>&amp;Réponses mémorisées pour les sites :</translation>
        </message>
        <message>
            <source>Site</source>
            <translation>Site</translation>
        </message>
        <message>
            <source>Permission</source>
            <translation>Autorisation</translation>
        </message>
        <message>
            <source>Answer</source>
            <translation>Réponse</translation>
        </message>
        <message>
            <source>Answers kept for sites</source>
            <translation>Réponses mémorisées pour les sites</translation>
        </message>
        <message>
            <source>&amp;Remove</source>
            <translation>&amp;Supprimer</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Location</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Notifications</source>
            <translation>Notifications</translation>
        </message>
        <message>
            <source>Camera</source>
            <translation>Caméra</translation>
        </message>
        <message>
            <source>Microphone</source>
            <translation>Micro</translation>
        </message>
        <message>
            <source>Camera and microphone</source>
            <translation>Caméra et micro</translation>
        </message>
        <message>
            <source>Screen sharing</source>
            <translation>Partage d’écran</translation>
        </message>
        <message>
            <source>Mouse pointer lock</source>
            <translation>Blocage du pointeur de souris</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>Presse-papiers</translation>
        </message>
        <message>
            <source>Allow</source>
            <translation>Autoriser</translation>
        </message>
        <message>
            <source>Block</source>
            <translation>Bloquer</translation>
        </message>
    </context>
    <context>
        <name>Startup</name>
        <message>
            <source>skyloft: Skyloft is running with the same settings (process %1) but does not answer.
</source>
            <translation>skyloft : Skyloft tourne déjà avec les mêmes paramètres (processus %1) mais ne répond pas.
</translation>
        </message>
        <message>
            <source>skyloft: cannot make sure that only one Skyloft runs with these settings (%1); starting anyway.
</source>
            <translation>skyloft : impossible de garantir qu’un seul Skyloft tourne avec ces paramètres (%1) ; démarrage malgré tout.
</translation>
        </message>
    </context>
    <context>
        <name>StoreNotice</name>
        <message>
            <source>Settings are not being saved: %1</source>
            <translation>Les paramètres ne sont pas enregistrés : %1</translation>
        </message>
        <message>
            <source>%1: settings are not being saved</source>
            <translation>%1 : les paramètres ne sont pas enregistrés</translation>
        </message>
        <message numerus="yes">
            <source>Settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
            <translation>
                <numerusform>Paramètres endommagés ; %n a été récupéré ; le fichier endommagé est conservé sous %1</numerusform>
                <numerusform>Paramètres endommagés ; %n ont été récupérés ; le fichier endommagé est conservé sous %1</numerusform>
            </translation>
        </message>
        <message>
            <source>A folder in the file's place</source>
            <translation>Un dossier à la place du fichier</translation>
        </message>
        <message>
            <source>Read-only disk</source>
            <translation>Disque en lecture seule</translation>
        </message>
        <message>
            <source>No permission to write</source>
            <translation>Pas de droit d’écriture</translation>
        </message>
        <message>
            <source>Read-only file</source>
            <translation>Fichier en lecture seule</translation>
        </message>
        <message>
            <source>Disk full</source>
            <translation>Disque plein</translation>
        </message>
        <message>
            <source>File in use by another program</source>
            <translation>Fichier utilisé par un autre programme</translation>
        </message>
        <message>
            <source>Damaged file</source>
            <translation>Fichier endommagé</translation>
        </message>
    </context>
    <context>
        <name>WebEngineDownloadWindow</name>
        <message>
            <source>the server sent less than it announced</source>
            <translation>le serveur a envoyé moins que prévu</translation>
        </message>
        <message>
            <source>the server sent the download elsewhere</source>
            <translation>le serveur a redirigé le téléchargement ailleurs</translation>
        </message>
        <message>
            <source>reason %1</source>
            <translation>raison %1</translation>
        </message>
        <message>
            <source>Downloads</source>
            <translation>Téléchargements</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Saving... %1 KiB</source>
            <translation>Enregistrement… %1 Kio</translation>
        </message>
        <message>
            <source>Saved</source>
            <translation>Enregistré</translation>
        </message>
        <message>
            <source>Cancelled</source>
            <translation>Annulé</translation>
        </message>
        <message>
            <source>Failed: %1</source>
            <translation>Échec : %1</translation>
        </message>
    </context>
    <context>
        <name>WebEngineFullScreen</name>
        <message>
            <source>Press Esc to leave full screen</source>
            <translation>Appuyez sur Échap pour quitter le plein écran</translation>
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
            <translation>Ouvrir</translation>
        </message>
    </context>
    <context>
        <name>frmAbout</name>
        <message>
            <source>About Skyloft</source>
            <translation>À propos de Skyloft</translation>
        </message>
        <message>
            <source>Skyloft icon</source>
            <translation>Icône de Skyloft</translation>
        </message>
        <message>
            <source>Application Title</source>
            <translation>Titre de l’application</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>Web Browser for Microsoft windows 95 and 98</source>
            <translation>Navigateur Web pour Microsoft Windows 95 et 98</translation>
        </message>
        <message>
            <source>Skyloft may be copied and shared freely, whole and unchanged. It comes with no warranty of any kind.</source>
            <translation>Skyloft peut être copié et partagé librement, en entier et sans modification. Il est fourni sans aucune garantie.</translation>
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
            <translation>Précédent</translation>
        </message>
        <message>
            <source>Forward</source>
            <translation>Suivant</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Arrêter</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Actualiser</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>Accueil</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>&amp;Address:</source>
            <translation>&amp;Adresse :</translation>
        </message>
        <message>
            <source>loading</source>
            <translation>chargement</translation>
        </message>
        <message>
            <source>Working...</source>
            <translation>En cours…</translation>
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
            <translation>Page</translation>
        </message>
        <message>
            <source>Loading progress</source>
            <translation>Progression du chargement</translation>
        </message>
        <message>
            <source>Page activity</source>
            <translation>Activité de la page</translation>
        </message>
        <message>
            <source>done</source>
            <translation>terminé</translation>
        </message>
    </context>
    <context>
        <name>frmMain</name>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Fichier</translation>
        </message>
        <message>
            <source>&amp;New</source>
            <translation>&amp;Nouveau</translation>
        </message>
        <message>
            <source>&amp;Open</source>
            <translation>&amp;Ouvrir</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Quitter</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>Affic&amp;hage</translation>
        </message>
        <message>
            <source>&amp;Toolbar</source>
            <translation>&amp;Barre d’outils</translation>
        </message>
        <message>
            <source>Status &amp;Bar</source>
            <translation>Barre d’é&amp;tat</translation>
        </message>
        <message>
            <source>&amp;Window</source>
            <translation>Fe&amp;nêtre</translation>
        </message>
        <message>
            <source>&amp;New Window</source>
            <translation>&amp;Nouvelle fenêtre</translation>
        </message>
        <message>
            <source>&amp;Cascade</source>
            <translation>&amp;Cascade</translation>
        </message>
        <message>
            <source>Tile &amp;Horizontal</source>
            <translation>Mosaïque &amp;horizontale</translation>
        </message>
        <message>
            <source>Tile &amp;Vertical</source>
            <translation>Mosaïque &amp;verticale</translation>
        </message>
        <message>
            <source>&amp;Arrange Icons</source>
            <translation>&amp;Réorganiser les icônes</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>A&amp;ide</translation>
        </message>
        <message>
            <source>&amp;About Skyloft...</source>
            <translation>À &amp;propos de Skyloft…</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>État</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Heure</translation>
        </message>
        <message>
            <source>Reopen &amp;Closed Window</source>
            <translation>Rouvrir la fenêtre &amp;fermée</translation>
        </message>
        <message>
            <source>&amp;Print...</source>
            <translation>&amp;Imprimer…</translation>
        </message>
        <message>
            <source>Print Pre&amp;view...</source>
            <translation>Aperçu a&amp;vant impression…</translation>
        </message>
        <message>
            <source>&amp;Reopen Windows at Start</source>
            <translation>&amp;Rouvrir les fenêtres au démarrage</translation>
        </message>
        <message>
            <source>&amp;Full Screen</source>
            <translation>&amp;Plein écran</translation>
        </message>
        <message>
            <source>Site &amp;Permissions...</source>
            <translation>Autorisations des &amp;sites...</translation>
        </message>
    </context>
    <context>
        <name>frmSplash</name>
        <message>
            <source>Platform</source>
            <translation>Plateforme</translation>
        </message>
        <message>
            <source>Free to copy and share under the project's licence.</source>
            <translation>Libre de copie et de partage selon la licence du projet.</translation>
        </message>
        <message>
            <source>This program comes with no warranty. It fetches pages from the sites you visit; be careful with what you download.</source>
            <translation>Ce programme est fourni sans garantie. Il charge les pages des sites que vous visitez ; soyez prudent avec ce que vous téléchargez.</translation>
        </message>
    </context>
    <context>
        <name>frmopen</name>
        <message>
            <source>Open Page</source>
            <translation>Ouvrir une page</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>&amp;Open</source>
            <translation>&amp;Ouvrir</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Annuler</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Parcourir</translation>
        </message>
        <message>
            <source>All Files (*.html) (*.html)</source>
            <translation>Tous les fichiers (*.html) (*.html)</translation>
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
            <translation>Outil Web</translation>
        </message>
        <message>
            <source>Sites</source>
            <translation>Sites</translation>
        </message>
        <message>
            <source>Popup</source>
            <translation>Menu contextuel</translation>
        </message>
        <message>
            <source>Open Site</source>
            <translation>Ouvrir le site</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Actualiser</translation>
        </message>
        <message>
            <source>Remove site</source>
            <translation>Retirer le site</translation>
        </message>
    </context>
</TS>
