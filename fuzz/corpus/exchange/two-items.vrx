<?xml version="1.0" encoding="UTF-8"?>
<verbosaurian_glossary version="1.0" langpair="EN|HU" timestamp="20240131235959" author="Bea &amp; Co"><item><expression>house</expression><translation>ház</translation><derived>houses
</derived><comment>&lt;b&gt; &#233;</comment><sentences>My house.
Our house.
</sentences></item><item><expression>al&#x200B;pha</expression><translation><![CDATA[a & b]]></translation><derived/><comment/><sentences/></item></verbosaurian_glossary>