// Translation hook and the program's resource string table.
#pragma once

#include <string>
#include <string_view>

// Result := the default text; the key marks the text for a translation table the program does not have.
void Traduire(std::string_view Cle, std::string_view TexteParDefaut, std::string& Resultat);
std::string Traduire(std::string_view Cle, std::string_view TexteParDefaut);

// The resource string with that number; empty when there is none.
void ChaineRessource(int Numero, std::string& Resultat);
// Units that own resource strings register them at start-up.
void DefinirChaineRessource(int Numero, std::string_view Texte);
