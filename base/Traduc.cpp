/*
 * Hands back the default text whatever the key, converting it to QString where needed, and keeps
 * numbered strings in one map shared by the whole process.
 */
#include "Traduc.h"

#include <map>

namespace {
// Built at the first call, so strings can be registered even while other units' static objects are
// being initialised.
std::map<int, QString>& TableRessources() {
  static std::map<int, QString> table;
  return table;
}
}  // namespace

void Traduire(std::string_view, const QString& TexteParDefaut, QString& Resultat) { Resultat = TexteParDefaut; }

QString Traduire(std::string_view, const QString& TexteParDefaut) { return TexteParDefaut; }

QString Traduire(std::string_view Cle, const char* TexteParDefaut) { return Traduire(Cle, Utf8(TexteParDefaut)); }

QString Traduire(std::string_view Cle, const char16_t* TexteParDefaut) {
  return Traduire(Cle, QString::fromUtf16(TexteParDefaut));
}

QString Utf8(const char* Texte) { return QString::fromUtf8(Texte); }

void ChaineRessource(int Numero, QString& Resultat) {
  auto it = TableRessources().find(Numero);
  Resultat = it == TableRessources().end() ? QString() : it->second;
}

// Registering a number again replaces its text.
void DefinirChaineRessource(int Numero, const QString& Texte) { TableRessources()[Numero] = Texte; }
