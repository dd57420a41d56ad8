<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
