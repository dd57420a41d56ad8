<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>RestoreOffer</name>
        <message numerus="yes">
            <source>&amp;Restore %n window(s)</source>
            <translation>
                <numerusform>&amp;Restore %n window</numerusform>
                <numerusform>&amp;Restore %n windows</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Restore %n window(s)</source>
            <translation>
                <numerusform>Restore %n window</numerusform>
                <numerusform>Restore %n windows</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n more...</source>
            <translation>
                <numerusform>%n more...</numerusform>
                <numerusform>%n more...</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>SessionState</name>
        <message numerus="yes">
            <source>%n more window(s) beyond the first %1 were not restored.</source>
            <translation>
                <numerusform>%n more window beyond the first %1 was not restored.</numerusform>
                <numerusform>%n more windows beyond the first %1 were not restored.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>SettingsCommand</name>
        <message numerus="yes">
            <source>the settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
            <translation>
                <numerusform>the settings were damaged; %n of them was recovered; the damaged file is kept as %1</numerusform>
                <numerusform>the settings were damaged; %n of them were recovered; the damaged file is kept as %1</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>StoreNotice</name>
        <message numerus="yes">
            <source>Settings were damaged; %n of them were recovered; the damaged file is kept as %1</source>
            <translation>
                <numerusform>Settings were damaged; %n of them was recovered; the damaged file is kept as %1</numerusform>
                <numerusform>Settings were damaged; %n of them were recovered; the damaged file is kept as %1</numerusform>
            </translation>
        </message>
    </context>
</TS>
