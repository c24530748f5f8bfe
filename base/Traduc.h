// Translation hook and the program's resource string table.
#pragma once

#include <QString>

#include <string_view>

// Result := the default text; the key marks the text for a translation table the program does not have.
void Traduire(std::string_view Cle, const QString& TexteParDefaut, QString& Resultat);
QString Traduire(std::string_view Cle, const QString& TexteParDefaut);
// The same with the default text as written in the sources: UTF-8 ("...") or UTF-16 (u"...").
QString Traduire(std::string_view Cle, const char* TexteParDefaut);
QString Traduire(std::string_view Cle, const char16_t* TexteParDefaut);

// A UTF-8 text of the sources that has no translation key.
QString Utf8(const char* Texte);

// The resource string with that number; empty when there is none.
void ChaineRessource(int Numero, QString& Resultat);
// Units that own resource strings register them at start-up.
void DefinirChaineRessource(int Numero, const QString& Texte);
