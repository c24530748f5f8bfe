#include "Traduc.h"

#include <map>

namespace {
std::map<int, std::string>& TableRessources() {
  static std::map<int, std::string> table;
  return table;
}
}  // namespace

void Traduire(std::string_view, std::string_view TexteParDefaut, std::string& Resultat) {
  Resultat.assign(TexteParDefaut);
}

std::string Traduire(std::string_view, std::string_view TexteParDefaut) { return std::string(TexteParDefaut); }

void ChaineRessource(int Numero, std::string& Resultat) {
  auto it = TableRessources().find(Numero);
  if (it == TableRessources().end())
    Resultat.clear();
  else
    Resultat = it->second;
}

void DefinirChaineRessource(int Numero, std::string_view Texte) { TableRessources()[Numero] = std::string(Texte); }
