<?xml version="1.0" encoding="UTF-8"?>
<verbosaurian_glossary version="1.0" langpair="EN|*" timestamp="20240101000000" author="x"/>