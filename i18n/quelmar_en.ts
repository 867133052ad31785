<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ChannelPanel</name>
    <message>
        <source>Nur die Obertöne unter der halben Abtastrate: kein Aliasing</source>
        <translation>Only the harmonics below half the sampling rate: no aliasing</translation>
    </message>
    <message>
        <source>Einstellungen vom &amp;rechten Kanal</source>
        <translation>&amp;Use Settings from Right Channel</translation>
    </message>
    <message>
        <source>Einstellungen vom &amp;linken Kanal</source>
        <translation>&amp;Use Settings from Left Channel</translation>
    </message>
    <message>
        <source>Sweep</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source> MLS-Parameter </source>
        <translation> MLS Parameters </translation>
    </message>
    <message>
        <source>Länge (Bit)</source>
        <translation>Length (bits)</translation>
    </message>
    <message>
        <source>Startwert</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>Verhältnis</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Logarithmische Änderung der Frequenz</source>
        <translation>Logarithmic change in frequency</translation>
    </message>
    <message>
        <source>Logarithmischer Gleitsinus, dessen Obertöne ihre Phase behalten; seine Länge folgt aus L</source>
        <translation>Logarithmic sweep whose harmonics keep their phase; its length follows from L</translation>
    </message>
    <message>
        <source>Ein- und Ausblenden, Stille davor und danach, Zeitmarke des Gleitsinus</source>
        <translation>Fades, silence before and after, timing marker of the sweep</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Neues Generatorfenster öffnen</source>
        <translation>&amp;Open New Generator Window</translation>
    </message>
    <message>
        <source>Signal als Wave-Datei speichern</source>
        <translation>Save Tone &amp;As Wave File...</translation>
    </message>
    <message>
        <source>Wave-Dateien mit Metadaten</source>
        <translation>Wave Files With &amp;Metadata</translation>
    </message>
    <message>
        <source>Presets öffnen</source>
        <translation>&amp;Load Presets</translation>
    </message>
    <message>
        <source>Presets speichern</source>
        <translation>&amp;Save Presets As...</translation>
    </message>
    <message>
        <source>&amp;Skript ausführen</source>
        <translation>&amp;Run Script</translation>
    </message>
    <message>
        <source>Skripteditor öffnen</source>
        <translation>&amp;Open Script Editor</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Frequenzregler anzeigen</source>
        <translation>&amp;Frequency Slider</translation>
    </message>
    <message>
        <source>Frequenz anzeigen</source>
        <translation>Frequency &amp;Display</translation>
    </message>
    <message>
        <source>&amp;Wellenform anzeigen</source>
        <translation>&amp;Waveform Display</translation>
    </message>
    <message>
        <source>&amp;Lautstärkeregelung</source>
        <translation>&amp;Volume Control</translation>
    </message>
    <message>
        <source>S&amp;peicher</source>
        <translation>&amp;Presets</translation>
    </message>
    <message>
        <source>Speicher 1 Einstellungen laden</source>
        <translation>Recall Preset 1</translation>
    </message>
    <message>
        <source>Speicher 2 Einstellungen laden</source>
        <translation>Recall Preset 2</translation>
    </message>
    <message>
        <source>Speicher 3 Einstellungen laden</source>
        <translation>Recall Preset 3</translation>
    </message>
    <message>
        <source>Speicher 4 Einstellungen laden</source>
        <translation>Recall Preset 4</translation>
    </message>
    <message>
        <source>Speicher 1 Einstellungen speichern</source>
        <translation>Store Preset 1</translation>
    </message>
    <message>
        <source>Speicher 2 Einstellungen speichern</source>
        <translation>Store Preset 2</translation>
    </message>
    <message>
        <source>Speicher 3 Einstellungen speichern</source>
        <translation>Store Preset 3</translation>
    </message>
    <message>
        <source>Speicher 4 Einstellungen speichern</source>
        <translation>Store Preset 4</translation>
    </message>
    <message>
        <source>Autostart nach Speicheraufruf</source>
        <translation>Autostart Recalled Presets</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation>&amp;Reset current settings</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Soundkarteneinstellungen</source>
        <translation>&amp;Output Settings</translation>
    </message>
    <message>
        <source>Pegel in Volt kalibrieren...</source>
        <translation>Level &amp;Calibration...</translation>
    </message>
    <message>
        <source>Ausgabegeräte &amp;neu suchen</source>
        <translation>&amp;Recheck output devices</translation>
    </message>
    <message>
        <source>Kein Dither</source>
        <translation>No &amp;Dither</translation>
    </message>
    <message>
        <source>TPDF-Dither</source>
        <translation>&amp;TPDF Dither</translation>
    </message>
    <message>
        <source>TPDF-Dither mit Hochpass</source>
        <translation>TPDF Dither, &amp;High-Pass</translation>
    </message>
    <message>
        <source>Dither für 16 Bit (auch bei 24 Bit)</source>
        <translation>Dither for 16 &amp;Bits</translation>
    </message>
    <message>
        <source>Kompatibilitätstest</source>
        <translation>Performance &amp;Test</translation>
    </message>
    <message>
        <source>AUS</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>EIN</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>EIN/AUS</source>
        <translation>ON/OFF Toggle</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Einführung anzeigen</source>
        <translation>Show &amp;Introduction</translation>
    </message>
    <message>
        <source>&amp;Mehr Audio-Software</source>
        <translation>&amp;More Audio Software</translation>
    </message>
    <message>
        <source>&amp;Über dieses Programm...</source>
        <translation>&amp;About this program...</translation>
    </message>
    <message>
        <source>Inverses Filter des Gleitsinus speichern</source>
        <translation>Save &amp;Inverse Filter of the Sweep...</translation>
    </message>
</context>
<context>
    <name>OutputSettings</name>
    <message>
        <source>Frequenzkorrektur aktiv: </source>
        <translation>Frequency correction applied: </translation>
    </message>
    <message>
        <source>32 Gleitkomma</source>
        <translation>32 float</translation>
    </message>
</context>
<context>
    <name>PerformanceTest</name>
    <message>
        <source>Dieser Test prüft die Leistung und Kompatibilität Ihres Computers. Seine Testsignale ersetzen die vier Speicher und die aktuellen Einstellungen. Bitte stellen Sie die Lautstärke Ihrer Lautsprecher leise, aber hörbar ein. Drücken Sie OK zum Starten oder Abbrechen zum Beenden.</source>
        <translation>This test will check the performance and compatibility of your computer. Its test signals replace the four memory presets and the current settings. Please set your loudspeaker volume to a low but audible level. Press OK to start or cancel to abort.</translation>
    </message>
    <message>
        <source>Presetdatei nicht gefunden. Bitte installieren Sie das Programm neu, bevor Sie es noch einmal versuchen.</source>
        <translation>Preset file not found. Please re-install application before trying again.</translation>
    </message>
    <message>
        <source>Erster Test: Gemessen wird die Zeit, die das Erzeugen eines 10 Sekunden langen Stereotons mit 44,1kHz Abtastrate (CD-Qualität) dauert. Liegt sie deutlich unter 10 Sekunden, ist Ihr Computer für Signale in CD-Qualität geeignet.</source>
        <translation>First test: Measuring the time it takes to generate a stereo 10 second tone at 44.1kHz Sampling frequency (CD quality). If this is well under 10 seconds, your computer is fine for CD quality signals.</translation>
    </message>
    <message>
        <source>Das Erzeugen eines 10 Sekunden langen Stereosignals in CD-Qualität dauerte %1 Sekunden. Ihr Computer ist nicht schnell genug für Tests in voller Stereo-CD-Qualität. Mögliche Verbesserungen finden Sie in der Hilfe.</source>
        <translation>It took %1 seconds to generate a 10 second stereo CD quality signal. Your computer is not fast enough to run tests at full stereo CD quality. Check the help files for possible improvements.</translation>
    </message>
    <message>
        <source>Das Erzeugen eines 10 Sekunden langen Stereosignals in CD-Qualität dauerte %1 Sekunden. Ihr Computer ist knapp schnell genug für Tests in voller Stereo-CD-Qualität. Mögliche Verbesserungen finden Sie in der Hilfe.</source>
        <translation>It took %1 seconds to generate a 10 second stereo CD quality signal. Your computer is marginally fast enough to run tests at full stereo CD quality. Check the help files for possible improvements.</translation>
    </message>
    <message>
        <source>Das Erzeugen eines 10 Sekunden langen Stereosignals in CD-Qualität dauerte %1 Sekunden. Ihr Computer ist schnell genug für Tests in voller Stereo-CD-Qualität.</source>
        <translation>It took %1 seconds to generate a 10 second stereo CD quality signal. Your computer is fast enough to run tests at full stereo CD quality.</translation>
    </message>
    <message>
        <source>Nächster Test: Ein 5 Sekunden langer Sinuston von 1kHz in Mono mit 22050Hz Abtastrate. Bitte berühren Sie während der Wiedergabe keines der Bedienelemente.</source>
        <translation>Next test: A 5 second, 1kHz mono sine wave signal at 22050Hz sampling frequency. Please do not touch any of the controls during play.</translation>
    </message>
    <message>
        <source>Letzter Test: Ein 5 Sekunden langer Sinuston von 1kHz in MONO mit 44,1 kHz Abtastrate. Achten Sie darauf, ob Ihr Computer während der Wiedergabe einfriert oder nicht mehr reagiert. Bitte versuchen Sie, das Quelmar-Fenster auf dem Bildschirm zu verschieben.</source>
        <translation>Last test: A 5 second, 1kHz MONO sine wave signal at 44.1 kHz sampling frequency. Check if your computer freezes or fails to respond during signal playback. Please try to move the Quelmar window around on the desktop.</translation>
    </message>
    <message>
        <source>Nächster Test: Ein 5 Sekunden langes Stereosignal mit 44,1 kHz Abtastrate. Achten Sie darauf, ob Ihr Computer während der Wiedergabe einfriert oder nicht mehr reagiert. Bitte berühren Sie während der Wiedergabe keines der Bedienelemente, versuchen Sie aber, das Quelmar-Fenster auf dem Bildschirm zu verschieben.</source>
        <translation>Next test: A 5 sec stereo wave at 44.1 kHz sampling rate. Check if your computer freezes or fails to respond during signal playback. Please do not touch any of the controls during play, but do try to move the Quelmar window on the desktop.</translation>
    </message>
    <message>
        <source>Letzter Test: Ein 5 Sekunden langer MODULIERTER Sinuston von 1kHz in Stereo mit 44,1 kHz Abtastrate. Achten Sie darauf, ob Ihr Computer während der Wiedergabe einfriert oder nicht mehr reagiert. Bitte versuchen Sie, das Quelmar-Fenster auf dem Bildschirm zu verschieben.</source>
        <translation>Last test: A 5 second, 1kHz stereo MODULATED sine wave signal at 44.1 kHz sampling frequency. Check if your computer freezes or fails to respond during signal playback. Please try to move the Quelmar window around on the desktop.</translation>
    </message>
    <message>
        <source>Haben Sie überhaupt einen Ton gehört?</source>
        <translation>Did you hear any tone at all?</translation>
    </message>
    <message>
        <source>Hat Ihr Computer während der Wiedergabe nicht mehr reagiert oder ist er eingefroren?</source>
        <translation>Did your computer stop to respond or freeze during playback?</translation>
    </message>
    <message>
        <source>Wenn Sie nichts gehört haben, kann Ihre Soundkarte (%1) keine 16-Bit-Dateien mit 22,05kHz abspielen. Sie können andere Abtastraten versuchen.</source>
        <translation>If you did not hear anything, your sound card (%1) cannot play 16 bit files at 22.05kHz. You could try other sampling rates.</translation>
    </message>
    <message>
        <source>Wenn Sie nichts gehört haben, kann Ihre Soundkarte (%1) keine 16-Bit-Monodateien mit 44,1kHz abspielen, was sehr ungewöhnlich ist. Sie können andere Abtastraten versuchen.</source>
        <translation>If you did not hear anything, your sound card (%1) cannot play 16 bit mono files at 44.1kHz, which is very unusual. You could try other sampling rates.</translation>
    </message>
    <message>
        <source>Wenn Sie nichts gehört haben, kann Ihre Soundkarte (%1) keine 16-Bit-Dateien mit 44,1kHz abspielen, was sehr ungewöhnlich ist. Sie können andere Abtastraten versuchen.</source>
        <translation>If you did not hear anything, your sound card (%1) cannot play 16 bit files at 44.1kHz, which is very unusual. You could try other sampling rates.</translation>
    </message>
    <message>
        <source>Ihr Computer ist möglicherweise zu langsam für 44,1 kHz Abtastrate. Das Programm wird auf 22,05kHz Abtastrate eingestellt</source>
        <translation>Your computer might be too slow for 44.1 kHz sampling frequency. The program will be set to 22.05kHz samplingrate</translation>
    </message>
    <message>
        <source>Ihr Computer ist möglicherweise zu langsam für Stereosignale mit 44,1 kHz Abtastrate. Bitte wählen Sie in den &quot;Soundkarteneinstellungen&quot; eine niedrigere Abtastrate, wenn Sie Stereosignale abspielen</source>
        <translation>Your computer might be too slow for 44.1 kHz sampling frequency stereo signals. Please choose a lower samplingrate in &quot;Compatibility settings&quot; when playing stereo signals</translation>
    </message>
    <message>
        <source>Ihr Computer ist möglicherweise zu langsam für modulierte Stereosignale mit 44,1 kHz Abtastrate. Bitte wählen Sie in den &quot;Soundkarteneinstellungen&quot; eine niedrigere Abtastrate, wenn Sie modulierte Stereosignale abspielen</source>
        <translation>Your computer might be too slow for 44.1 kHz sampling frequency modulated stereo signals. Please choose a lower samplingrate in &quot;Compatibility settings&quot; when playing modulated stereo signals</translation>
    </message>
    <message>
        <source>Testschritt %1 (%2) ist nicht bestanden: Der Ton hatte %3 Aussetzer, Lücken, in denen die Soundkarte ihre Daten nicht rechtzeitig bekam. Ihr Computer oder Ihre Soundkarte kann dieses Signal mit diesen Einstellungen nicht ohne Lücken abspielen. Mögliche Verbesserungen finden Sie in der Hilfe.</source>
        <translation>Test step %1 (%2) is not passed: the sound had %3 dropout(s), gaps where the sound card did not get its data in time. Your computer or sound card cannot play this signal without gaps at these settings. Check the help files for possible improvements.</translation>
    </message>
    <message>
        <source>1 kHz Sinus in Mono mit 22,05 kHz</source>
        <translation>1 kHz mono sine at 22.05 kHz</translation>
    </message>
    <message>
        <source>1 kHz Sinus in Mono mit 44,1 kHz</source>
        <translation>1 kHz mono sine at 44.1 kHz</translation>
    </message>
    <message>
        <source>Stereosignal mit 44,1 kHz</source>
        <translation>stereo wave at 44.1 kHz</translation>
    </message>
    <message>
        <source>modulierter Stereo-Sinus mit 44,1 kHz</source>
        <translation>modulated stereo sine at 44.1 kHz</translation>
    </message>
    <message>
        <source>Herzlichen Glückwunsch, Ihr Computer bewältigt die aufwendigste Signalerzeugung in CD-Qualität und ist für dieses Programm bestens geeignet.</source>
        <translation>Congratulations, your computer can handle the most complex signal generation at CD quality and is perfectly suitable for use with this program.</translation>
    </message>
</context>
<context>
    <name>PresetFile</name>
    <message>
        <source>Die Preset-Datei ist unvollständig (%1 von %2 Bytes) und wurde nicht geladen. Die Speicher bleiben unverändert.</source>
        <translation>The preset file is incomplete (%1 of %2 bytes) and was not loaded. The memories are unchanged.</translation>
    </message>
    <message>
        <source>Die Erweiterung der Preset-Datei ist beschädigt; die Datei wurde nicht geladen. Die Speicher bleiben unverändert.</source>
        <translation>The extension of the preset file is damaged; the file was not loaded. The memories are unchanged.</translation>
    </message>
    <message>
        <source>Veraltetes Dateiformat, leider nicht lesbar.</source>
        <translation>Obsolete file format, sorry.</translation>
    </message>
    <message>
        <source>Dieses Dateiformat ist veraltet, einige Daten fehlen. Bitte speichern Sie die Datei noch einmal im neuen Format ab.</source>
        <translation>This file format is out of date and some data is missing. Please save the file again in the new format.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geöffnet werden. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden. %2</source>
        <translation>Cannot read file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht angelegt werden. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geöffnet werden. Sie ist keine gewöhnliche Datei.</source>
        <translation>Cannot open file &quot;%1&quot;. It is not a regular file.</translation>
    </message>
</context>
<context>
    <name>ProgramText</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Diese Meldung nicht wieder anzeigen.</source>
        <translation>Do not show this message again.</translation>
    </message>
    <message>
        <source>Willkommen</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Performanceproblem, Details finden Sie in der Hilfe</source>
        <translation>Performance problem, see the help for details</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Soundkarteneinstellungen</source>
        <translation>Output Settings</translation>
    </message>
    <message>
        <source>Abtastrate (fs) [Hz]</source>
        <translation>Sampling Rate [Hz]</translation>
    </message>
    <message>
        <source>Puffergröße</source>
        <translation>Buffer Size:</translation>
    </message>
    <message>
        <source>Pufferanzahl</source>
        <translation>Buffers:</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Für sehr kurze Signale verringern Sie bitte die Puffergröße und -anzahl. Dies ist eine Einschränkung der Windows-Treiber.</source>
        <translation>For very short signals please reduce the buffer size and count. This is a limitation of the Windows drivers.</translation>
    </message>
    <message>
        <source>Ausgabefehler im Audioadapter: </source>
        <translation>Output error in the audio adapter: </translation>
    </message>
    <message>
        <source>Ursache: Das Generatorfenster hat die Bestätigung des letzten Puffers nicht rechtzeitig verarbeitet.</source>
        <translation>Cause: the generator window did not handle the confirmation of the last buffer in time.</translation>
    </message>
    <message>
        <source>Ursache: Ein Puffer wurde angefordert, bevor der vorige fertig berechnet war.</source>
        <translation>Cause: a buffer was requested before the previous one had been computed.</translation>
    </message>
    <message>
        <source>Die Audioausgabe meldete %1 Aussetzer.</source>
        <translation>The audio output reported %1 dropouts.</translation>
    </message>
    <message>
        <source>Aussetzer: %1</source>
        <translation>Dropouts: %1</translation>
    </message>
    <message>
        <source>Umgerechnet auf %1 Hz</source>
        <translation>Resampled to %1 Hz</translation>
    </message>
    <message>
        <source>Der Soundserver spielt das Signal mit %2 Hz statt %1 Hz ab und rechnet es dafür um. Ein Klick zeigt, wie er die Rate des Generators übernimmt.</source>
        <translation>The sound server plays the signal at %2 Hz instead of %1 Hz and resamples it for that. A click shows how to make it take the generator&apos;s rate.</translation>
    </message>
    <message>
        <source>Keine Soundkarte gefunden. Audioausgabe nicht möglich</source>
        <translation>No sound card found. Audio output is not possible</translation>
    </message>
    <message>
        <source>Die Hilfeseite %1 konnte nicht im Webbrowser geöffnet werden. Bitte prüfen Sie, ob ein Webbrowser als Standardprogramm für HTML-Dateien eingerichtet ist.</source>
        <translation>The help page %1 could not be opened in the web browser. Please check that a web browser is set up as the default program for HTML files.</translation>
    </message>
    <message>
        <source>Zum Hilfethema %1 gibt es keine Seite.</source>
        <translation>There is no page for help topic %1.</translation>
    </message>
    <message>
        <source>EIN</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>AUS</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Synchronstart</source>
        <translation>Sync all Generators</translation>
    </message>
    <message>
        <source> Kanäle </source>
        <translation> Channels </translation>
    </message>
    <message>
        <source> Frequenz </source>
        <translation> Frequency </translation>
    </message>
    <message>
        <source> Linker Kanal     </source>
        <translation>Left Channel             </translation>
    </message>
    <message>
        <source> Rechter Kanal                 </source>
        <translation>Right Channel                                            </translation>
    </message>
    <message>
        <source> Wellenfunktion </source>
        <translation> Wave Function </translation>
    </message>
    <message>
        <source> Soundkarte </source>
        <translation> Output Device </translation>
    </message>
    <message>
        <source> Dauer </source>
        <translation> Duration </translation>
    </message>
    <message>
        <source>Bi-direktional</source>
        <translation>Bi-directional</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase re Left</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Konstant</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Speicher 1</source>
        <translation>Memory 1</translation>
    </message>
    <message>
        <source>Speicher 2</source>
        <translation>Memory 2</translation>
    </message>
    <message>
        <source>Speicher 3</source>
        <translation>Memory 3</translation>
    </message>
    <message>
        <source>Speicher 4</source>
        <translation>Memory 4</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logarithmic</translation>
    </message>
    <message>
        <source>Negative Polarität</source>
        <translation>Negative Polarity</translation>
    </message>
    <message>
        <source>Amplitudenmodulation</source>
        <translation> Amplitude Modulation</translation>
    </message>
    <message>
        <source>Periode</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Tiefe</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Funktion</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Scheitelfaktor</source>
        <translation>Crest Factor</translation>
    </message>
    <message>
        <source> Parameter </source>
        <translation> Parameters </translation>
    </message>
    <message>
        <source>Endlos</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Wie links</source>
        <translation>Same as Left</translation>
    </message>
    <message>
        <source>Einstellungen vom linken Kanal übernehmen</source>
        <translation>&amp;Use Settings from Left Channel</translation>
    </message>
    <message>
        <source>Einstellungen vom rechten Kanal übernehmen</source>
        <translation>&amp;Use Settings from Right Channel</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Store</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Die Presets wurden geändert. Als Presetdatei speichern?</source>
        <translation>The presets have changed. Save them as a preset file?</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>Alle Einstellungen des Fensters auf die Standardwerte zurücksetzen?</source>
        <translation>Reset all settings of the window to their default values?</translation>
    </message>
    <message>
        <source>Systemstandard</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>Es ist kein Programm zur Lautstärkeregelung installiert. Gesucht wurde nach: %1.</source>
        <translation>No volume control program is installed. Looked for: %1.</translation>
    </message>
    <message>
        <source>Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser installiert?</source>
        <translation>The page %1 could not be opened. Is a web browser installed?</translation>
    </message>
    <message>
        <source>Über %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Zweikanaliger Audio-Testsignalgenerator</source>
        <translation>Two-channel audio test-signal generator</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Presets öffnen</source>
        <translation>Open preset file</translation>
    </message>
    <message>
        <source>QLM Skript öffnen</source>
        <translation>Open script file</translation>
    </message>
    <message>
        <source>QLM Skript bearbeiten</source>
        <translation>Edit QLM script</translation>
    </message>
    <message>
        <source>QLM-Skript</source>
        <translation>QLM Script</translation>
    </message>
    <message>
        <source>Pause im Skript. Bitte bestätigen Sie mit OK.</source>
        <translation>Pause in the script. Please confirm with OK.</translation>
    </message>
    <message>
        <source>Ungültiger Befehl in Zeile </source>
        <translation>Invalid command in line </translation>
    </message>
    <message>
        <source>Zeile %1: %2
Die Speichernummer &quot;%3&quot; ist keine ganze Zahl. Das Skript wurde beendet.</source>
        <translation>Line %1: %2
The memory number &quot;%3&quot; is not a whole number. The script has ended.</translation>
    </message>
    <message>
        <source>Zeile %1: %2
Die Speichernummer %3 liegt nicht zwischen 1 und 4. Das Skript wurde beendet.</source>
        <translation>Line %1: %2
The memory number %3 is not between 1 and 4. The script has ended.</translation>
    </message>
    <message>
        <source>Zeile %1: %2
Die Wartezeit &quot;%3&quot; ist keine Zahl. Das Skript wurde beendet.</source>
        <translation>Line %1: %2
The delay &quot;%3&quot; is not a number. The script has ended.</translation>
    </message>
    <message>
        <source>Die Skriptdatei &quot;%1&quot; kann nicht geöffnet werden: %2</source>
        <translation>The script file &quot;%1&quot; cannot be opened: %2</translation>
    </message>
    <message>
        <source>Zeile %1: %2
Die Preset-Datei konnte nicht gelesen werden. Das Skript wurde beendet.</source>
        <translation>Line %1: %2
The preset file could not be read. The script has ended.</translation>
    </message>
    <message>
        <source>Zeile %1: %2
Die Datei ist keine Preset-Datei. Das Skript wurde beendet.</source>
        <translation>Line %1: %2
The file is not a preset file. The script has ended.</translation>
    </message>
    <message>
        <source>Die Skriptdatei &quot;%1&quot; konnte nicht geöffnet werden: %2</source>
        <translation>The script file &quot;%1&quot; could not be opened: %2</translation>
    </message>
    <message>
        <source>Presets speichern</source>
        <translation>Save QLM presets</translation>
    </message>
    <message>
        <source>Signal als Wave-Datei speichern</source>
        <translation>Save wave file</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Dreieck</source>
        <translation>Triangular</translation>
    </message>
    <message>
        <source>Sägezahn</source>
        <translation>Sawtooth</translation>
    </message>
    <message>
        <source>Weißes Rauschen</source>
        <translation>White Noise</translation>
    </message>
    <message>
        <source>Rosa Rauschen</source>
        <translation>Pink Noise</translation>
    </message>
    <message>
        <source>Sinuspuls</source>
        <translation>Sine Pulse</translation>
    </message>
    <message>
        <source>Diracpuls                                             Rauschen</source>
        <translation>Dirac Pulse                                    Noise</translation>
    </message>
    <message>
        <source>Digitale Stille                                         Rauschen</source>
        <translation>Silence                                        Noise</translation>
    </message>
    <message>
        <source>Cosinus</source>
        <translation>Cosine</translation>
    </message>
    <message>
        <source>Rauschen</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>„%1“ im Feld %2 ist keine gültige Zahl. Die Frequenz wird auf %3 Hz gesetzt.</source>
        <translation>“%1” in the field %2 is not a valid number. The frequency is set to %3 Hz.</translation>
    </message>
    <message>
        <source>Startfrequenz (linker Kanal)</source>
        <translation>start frequency (left channel)</translation>
    </message>
    <message>
        <source>Endfrequenz (linker Kanal)</source>
        <translation>end frequency (left channel)</translation>
    </message>
    <message>
        <source>Startfrequenz (rechter Kanal)</source>
        <translation>start frequency (right channel)</translation>
    </message>
    <message>
        <source>Endfrequenz (rechter Kanal)</source>
        <translation>end frequency (right channel)</translation>
    </message>
    <message>
        <source>Die Hilfeseite %1 wurde nicht gefunden.</source>
        <translation>The help page %1 was not found.</translation>
    </message>
    <message>
        <source>Ton wird erzeugt, bitte warten...</source>
        <translation>Please wait, generating and saving test tone...</translation>
    </message>
    <message>
        <source>Die Frequenz des %1 Kanals ist ungültig (nicht größer als 0 Hz oder über der halben Abtastrate). Es wurde keine Wave-Datei geschrieben.</source>
        <translation>The frequency of the %1 channel is invalid (not above 0 Hz, or above half the sampling rate). No wave file was written.</translation>
    </message>
    <message>
        <source>Die Dauer &quot;%1&quot; ergibt kein Signal. Es wurde keine Wave-Datei geschrieben.</source>
        <translation>The duration &quot;%1&quot; gives no signal. No wave file was written.</translation>
    </message>
    <message>
        <source>linken</source>
        <translation>left</translation>
    </message>
    <message>
        <source>rechten</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Zweiton</source>
        <translation>Twin tone</translation>
    </message>
    <message>
        <source> Zweiton </source>
        <translation> Twin Tone </translation>
    </message>
    <message>
        <source>Norm</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Verhältnis</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>SMPTE RP120 (60 Hz + 7 kHz, 4:1)</source>
        <translation>SMPTE RP120 (60 Hz + 7 kHz, 4:1)</translation>
    </message>
    <message>
        <source>DIN (250 Hz + 8 kHz, 4:1)</source>
        <translation>DIN (250 Hz + 8 kHz, 4:1)</translation>
    </message>
    <message>
        <source>CCIF/ITU-R (19 kHz + 20 kHz, 1:1)</source>
        <translation>CCIF/ITU-R (19 kHz + 20 kHz, 1:1)</translation>
    </message>
    <message>
        <source>AES17 Differenzton (18 kHz + 20 kHz, 1:1)</source>
        <translation>AES17 difference frequency (18 kHz + 20 kHz, 1:1)</translation>
    </message>
    <message>
        <source>AES17 Modulation (41 Hz + 7993 Hz, 4:1)</source>
        <translation>AES17 modulation (41 Hz + 7993 Hz, 4:1)</translation>
    </message>
    <message>
        <source>IEC Differenzton (19,92 kHz + 20 kHz, 1:1)</source>
        <translation>IEC difference frequency (19.92 kHz + 20 kHz, 1:1)</translation>
    </message>
    <message>
        <source>eigene</source>
        <translation>Own</translation>
    </message>
    <message>
        <source>Bandbegrenzt</source>
        <translation>Band-limited</translation>
    </message>
    <message>
        <source>QLM_de.chm</source>
        <translation>QLM_en.chm</translation>
    </message>
    <message>
        <source>Willkommen im Quelmar! Würden Sie gerne die Einführung zu diesem Programm sehen?</source>
        <translation>Welcome to Quelmar! Would you like to see the introduction to this program?</translation>
    </message>
    <message>
        <source>Wenn Sie WAV-Dateien auf CD brennen möchten, müssen diese in Stereo, 16 bit und mit 44,1kHz Abtastrate generiert werden. Ihre momentanen Einstellungen weichen hiervon ab. Soll dies jetzt korrigiert werden?</source>
        <translation>WAV files that you want to burn to CD must be generated in stereo, 16 bit and at a 44.1kHz sampling rate. Your current settings differ from this. Correct them now?</translation>
    </message>
    <message>
        <source>Die Ausgabefrequenz kann nie höher als die halbe Abtastrate sein. Wenn Sie eine höhere Frequenz generieren möchten, korrigieren Sie bitte die Abtastrate (Samplingfrequenz) in den Einstellungen. Möchten Sie dies jetzt tun?</source>
        <translation>The output frequency can never be higher than half the sampling rate. If you want to generate a higher frequency, please correct the sampling rate (sampling frequency) in the settings. Would you like to do this now?</translation>
    </message>
    <message>
        <source>EIN</source>
        <comment>channel on</comment>
        <translation>On</translation>
    </message>
    <message>
        <source>DATEI NICHT GEFUNDEN: &apos;%1&apos;.</source>
        <translation>FILE NOT FOUND: &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Multiton</source>
        <translation>Multitone</translation>
    </message>
    <message>
        <source>Periodisches Rauschen (weiß)</source>
        <translation>Periodic white noise</translation>
    </message>
    <message>
        <source>Periodisches Rauschen (rosa)</source>
        <translation>Periodic pink noise</translation>
    </message>
    <message>
        <source> Periode </source>
        <translation> Period </translation>
    </message>
    <message>
        <source>Töne/Oktave</source>
        <translation>Tones/octave</translation>
    </message>
    <message>
        <source>Länge N</source>
        <translation>Length N</translation>
    </message>
    <message>
        <source>gleicher Pegel</source>
        <translation>equal level</translation>
    </message>
    <message>
        <source>-3 dB/Oktave</source>
        <translation>-3 dB/octave</translation>
    </message>
    <message>
        <source>ohne IM-Produkte</source>
        <translation>without IM products</translation>
    </message>
    <message>
        <source>%1 Töne, Crest %2 dB</source>
        <translation>%1 tones, crest %2 dB</translation>
    </message>
    <message>
        <source>%1 Bins, Crest %2 dB</source>
        <translation>%1 bins, crest %2 dB</translation>
    </message>
    <message>
        <source>Synchron</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>Messung...</source>
        <translation>Measure...</translation>
    </message>
</context>
<context>
    <name>ScpiServer</name>
    <message>
        <source>SCPI-Port %1</source>
        <translation>SCPI port %1</translation>
    </message>
</context>
<context>
    <name>ScriptEditorLauncher</name>
    <message>
        <source>rem Quelmar-Skript: ein Befehl je Zeile.
rem play 1 /pfad/zu/presets.qlm   spielt Speicher 1 der Datei
rem delay 2,5                     wartet 2,5 Sekunden
rem pause Text                    wartet auf OK
end
</source>
        <translation>rem Quelmar script: one command per line.
rem play 1 /path/to/presets.qlm   plays memory 1 of the file
rem delay 2,5                     waits 2.5 seconds
rem pause Text                    waits for OK
end
</translation>
    </message>
    <message>
        <source>Kein Programm für Textdateien gefunden.</source>
        <translation>No program for text files was found.</translation>
    </message>
</context>
<context>
    <name>ScriptRunner</name>
    <message>
        <source>Zeile %1: %2 %3</source>
        <translation>Line %1: %2 %3</translation>
    </message>
</context>
<context>
    <name>TAudioIO</name>
    <message>
        <source>Fehler beim Anlegen des Speichers für die Wave-Puffer</source>
        <translation>Error allocating wave buffer memory</translation>
    </message>
</context>
<context>
    <name>TAudioOut</name>
    <message>
        <source>Die Ausgabe wurde während des Starts angehalten</source>
        <translation>The output was stopped while it was starting</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Sprache: %1</source>
        <translation>Language: %1</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Für einen Start mit --lang de oder --lang en wählbar, sonst nach der Sprache des Systems: Deutsch für Deutsch, Englisch für alle anderen.</source>
        <translation>Chosen for one start with --lang de or --lang en, otherwise by the system&apos;s language: German for German, English for all others.</translation>
    </message>
</context>
<context>
    <name>TfrmCalibration</name>
    <message>
        <source>Pegel in Volt kalibrieren</source>
        <translation>Level Calibration</translation>
    </message>
    <message>
        <source>Kanal</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Links (1)</source>
        <translation>Left (1)</translation>
    </message>
    <message>
        <source>Rechts (2)</source>
        <translation>Right (2)</translation>
    </message>
    <message>
        <source>Mit einem Messgerät messen</source>
        <translation>Measure with a meter</translation>
    </message>
    <message>
        <source>Sinus mit</source>
        <translation>Sine at</translation>
    </message>
    <message>
        <source>Hz bei</source>
        <translation>Hz at</translation>
    </message>
    <message>
        <source>dBFS</source>
        <translation>dBFS</translation>
    </message>
    <message>
        <source>Das Messgerät zeigt</source>
        <translation>The meter reads</translation>
    </message>
    <message>
        <source>V eff</source>
        <translation>V rms</translation>
    </message>
    <message>
        <source>Effektivwert in Volt, oder mit Einheit: mV, Vss, dBu, dBV</source>
        <translation>RMS value in volts, or with a unit: mV, Vpp, dBu, dBV</translation>
    </message>
    <message>
        <source>Angabe des Herstellers eintragen</source>
        <translation>Enter the manufacturer&apos;s figure</translation>
    </message>
    <message>
        <source>Vollaussteuerung (0 dBFS, Sinus)</source>
        <translation>Full scale (0 dBFS, sine)</translation>
    </message>
    <message>
        <source>z. B. +24 dBu</source>
        <translation>e.g. +24 dBu</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ausgabegerät: %1
Abtastrate: %2 Hz</source>
        <translation>Output device: %1
Sampling rate: %2 Hz</translation>
    </message>
    <message>
        <source>Gespeichert: %1 V eff (%2 dBu) bei Vollaussteuerung</source>
        <translation>Stored: %1 V rms (%2 dBu) at full scale</translation>
    </message>
    <message>
        <source>Für diesen Kanal ist noch keine Kalibrierung gespeichert.</source>
        <translation>No calibration is stored for this channel yet.</translation>
    </message>
    <message>
        <source>Ergibt %1 V eff (%2 dBu) bei Vollaussteuerung</source>
        <translation>Gives %1 V rms (%2 dBu) at full scale</translation>
    </message>
    <message>
        <source>Noch kein Ergebnis: Messwert oder Angabe eintragen.</source>
        <translation>No result yet: enter a reading or a figure.</translation>
    </message>
    <message>
        <source>Ton anhalten</source>
        <translation>Stop tone</translation>
    </message>
    <message>
        <source>Ton abspielen</source>
        <translation>Play tone</translation>
    </message>
    <message>
        <source>Der Kalibrierton konnte nicht starten. Die Frequenz muss unter der halben Abtastrate liegen, der Pegel zwischen -100 und 0 dBFS, und ein Ausgabegerät muss bereit sein.</source>
        <translation>The calibration tone could not start. The frequency must lie below half the sampling rate, the level between -100 and 0 dBFS, and an output device must be ready.</translation>
    </message>
</context>
<context>
    <name>TfrmFreqSlider</name>
    <message>
        <source>Untere Frequenz</source>
        <translation>Lower Frequency</translation>
    </message>
    <message>
        <source>Obere Frequenz</source>
        <translation>Upper Frequency</translation>
    </message>
    <message>
        <source>Frequenzregler</source>
        <translation>Constant Tone Frequency</translation>
    </message>
    <message>
        <source>Mono/Linker Kanal</source>
        <translation>Left/mono channel</translation>
    </message>
    <message>
        <source>Rechter Kanal</source>
        <translation>Right channel</translation>
    </message>
    <message>
        <source>Auf nächstes Vielfaches von</source>
        <translation>Round to nearest multiple of</translation>
    </message>
    <message>
        <source>Hertz runden.</source>
        <translation>Hertz</translation>
    </message>
</context>
<context>
    <name>TfrmFrequencyDisplay</name>
    <message>
        <source>Frequenz</source>
        <translation>Frequency</translation>
    </message>
</context>
<context>
    <name>TfrmGenerator</name>
    <message>
        <source>dBFS</source>
        <translation>dBFS</translation>
    </message>
    <message>
        <source>dBu</source>
        <translation>dBu</translation>
    </message>
    <message>
        <source>dBV</source>
        <translation>dBV</translation>
    </message>
    <message>
        <source>V eff</source>
        <translation>V rms</translation>
    </message>
    <message>
        <source>mV eff</source>
        <translation>mV rms</translation>
    </message>
    <message>
        <source>Vss</source>
        <translation>Vpp</translation>
    </message>
    <message>
        <source>Für dieses Ausgabegerät, diesen Kanal und diese Abtastrate ist keine Kalibrierung in Volt gespeichert, der Pegel gilt nur in dBFS. Kalibrieren: Optionen &gt; Pegel in Volt kalibrieren.</source>
        <translation>No calibration in volts is stored for this output device, channel and sampling rate; the level is in dBFS only. To calibrate: Tools &gt; Level Calibration.</translation>
    </message>
    <message>
        <source>Stille hat keinen Pegel in Volt.</source>
        <translation>Silence has no level in volts.</translation>
    </message>
    <message>
        <source>Der Diracpuls ist immer ein Abtastwert mit Vollaussteuerung; der Pegel wirkt auf ihn nicht.</source>
        <translation>The Dirac pulse is always one full-scale sample; the level does not act on it.</translation>
    </message>
    <message>
        <source>Diese Kurvenform hat keinen eigenen Effektivwert: ihr Pegel gilt in dBFS oder Vss.</source>
        <translation>This waveform has no RMS value of its own: its level is in dBFS or Vpp.</translation>
    </message>
    <message>
        <source>Einheit des Pegels</source>
        <translation>Unit of the level</translation>
    </message>
    <message>
        <source>Ein Pegel in Volt muss größer als 0 sein.</source>
        <translation>A level in volts must be greater than 0.</translation>
    </message>
    <message>
        <source>Dieser Pegel wäre %1 dBFS; möglich sind -100 bis 0 dBFS.</source>
        <translation>This level would be %1 dBFS; -100 to 0 dBFS are possible.</translation>
    </message>
    <message>
        <source>eff. %1 dBFS</source>
        <translation>rms %1 dBFS</translation>
    </message>
    <message>
        <source>%1 mV</source>
        <translation>%1 mV</translation>
    </message>
    <message>
        <source>%1 V</source>
        <translation>%1 V</translation>
    </message>
    <message>
        <source>QLM-Skript (*.qls);;Alle Dateien (*)</source>
        <translation>QLM Script (*.qls);;All Files (*)</translation>
    </message>
    <message>
        <source>Gespeichertes Preset laden (Rechtsklick zum Speichern)</source>
        <translation>Recall Stored Preset (Right-click to Store)</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Wave-Datei (*.wav)</source>
        <translation>WAVE file (*.wav)</translation>
    </message>
    <message>
        <source>Fehler beim Dateizugriff, die Datei kann nicht geschrieben werden.</source>
        <translation>File Access Error, cannot write file.</translation>
    </message>
    <message>
        <source>EIN - %1</source>
        <translation>ON - %1</translation>
    </message>
    <message>
        <source>Das inverse Filter gehört zu einem synchronisierten logarithmischen Gleitsinus aufwärts (Gleitsinus, logarithmisch, synchron, von der tieferen zur höheren Frequenz); kein Kanal spielt einen. Es wurde keine Datei geschrieben.</source>
        <translation>The inverse filter belongs to a synchronised logarithmic upward sweep (Sweep, Log, Synchronised, from the lower to the higher frequency); no channel plays one. No file was written.</translation>
    </message>
    <message>
        <source> inverses Filter</source>
        <translation> inverse filter</translation>
    </message>
    <message>
        <source>Inverses Filter speichern</source>
        <translation>Save Inverse Filter</translation>
    </message>
</context>
<context>
    <name>TfrmScriptPopup</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Fernsteuerung über das Netzwerk (SCPI)</source>
        <translation>Remote control over the network (SCPI)</translation>
    </message>
    <message>
        <source> Signaldaten </source>
        <translation> Signal Data </translation>
    </message>
    <message>
        <source>Quantisierung</source>
        <translation>Quantisation</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>bits</translation>
    </message>
    <message>
        <source>Puffereinstellungen </source>
        <translation>Buffer Settings </translation>
    </message>
    <message>
        <source>Hardware-Kalibrierung </source>
        <translation>Hardware Calibration </translation>
    </message>
    <message>
        <source>Geben Sie einen Korrekturfaktor als Prozentsatz der Frequenz ein</source>
        <translation>Enter a correction factor as percentage of the frequency</translation>
    </message>
    <message>
        <source>Hier klicken für mehr Informationen zum Cent</source>
        <translation>Click here for more information on cent</translation>
    </message>
    <message>
        <source>Frequenzkorrekturfaktor</source>
        <translation>Frequency Correction Factor</translation>
    </message>
    <message>
        <source>Netzwerkeinstellungen </source>
        <translation>Network Settings </translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Bildschirmschoner während der Ausgabe abschalten</source>
        <translation>Disable Screensaver when active</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TfrmSweepOptions</name>
    <message>
        <source>Gleitsinus für Messungen</source>
        <translation>Sweep for measurements</translation>
    </message>
    <message>
        <source>Einblenden (ms)</source>
        <translation>Fade in (ms)</translation>
    </message>
    <message>
        <source>Ausblenden (ms)</source>
        <translation>Fade out (ms)</translation>
    </message>
    <message>
        <source>Stille davor (ms)</source>
        <translation>Silence before (ms)</translation>
    </message>
    <message>
        <source>Stille danach (ms)</source>
        <translation>Silence after (ms)</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Klick vor dem Gleitsinus</source>
        <translation>Click before the sweep</translation>
    </message>
    <message>
        <source>Chirp vor dem Gleitsinus</source>
        <translation>Chirp before the sweep</translation>
    </message>
    <message>
        <source>Klick auf dem rechten Kanal</source>
        <translation>Click on the right channel</translation>
    </message>
    <message>
        <source>Chirp auf dem rechten Kanal</source>
        <translation>Chirp on the right channel</translation>
    </message>
    <message>
        <source>Zeitmarke</source>
        <translation>Timing marker</translation>
    </message>
    <message>
        <source>Die Werte gelten für jeden Gleitsinus beider Kanäle; ein synchronisierter Gleitsinus hat die Länge, die aus L folgt.</source>
        <translation>The values apply to every sweep of both channels; a synchronised sweep takes the length that follows from L.</translation>
    </message>
</context>
<context>
    <name>TfrmWaveForm</name>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Wellenform</source>
        <translation>WaveForm</translation>
    </message>
</context>
<context>
    <name>WaveOutStream</name>
    <message>
        <source>Die Warteschlange der Ausgabe ist voll</source>
        <translation>The wave output queue is full</translation>
    </message>
    <message>
        <source>Das Ausgabegerät hat die Wiedergabe beendet</source>
        <translation>The output device stopped playing</translation>
    </message>
</context>
</TS>
