/*
 * Sorts a selection of records into used and deletable ones, words the question put to the user
 * and deletes what is allowed. SupprimerSelectionEntite knows no table: one callback tells whether
 * a number is used, the other deletes it. The wording travels in a TextesSuppressionSelection and
 * is translated only when a message is put together.
 */
#include "KalEntiteSelection.h"

#include "KalFichier.h"

#include "TableInd.h"
#include "Traduc.h"

#include <vector>

namespace {

QString Texte(const TexteCle& t) { return Traduire(t.Cle, t.Texte); }

}  // namespace

TextesSuppressionSelection TextesSuppressionFeminins(const std::string& Prefixe, const std::string& Entite,
                                                     const QString& TexteEntite, const QString& RefusUn,
                                                     const QString& RefusPlusieurs) {
  TextesSuppressionSelection t;
  t.RefusUn = {Prefixe + "PasSupprimeeCarUtilisee", RefusUn};
  t.RefusPlusieurs = {Prefixe + "PasSupprimeesCarUtilisees", RefusPlusieurs};
  t.Entite = {Prefixe + Entite, TexteEntite};
  t.NeSeraPas = {Prefixe + "NeSeraPasSupprimee", QStringLiteral(" utilisée ne sera pas supprimée.")};
  // The leading "s" finishes the plural of the entity text placed just before it; the singular
  // form starts with a space instead.
  t.NeSerontPas = {Prefixe + "NeSerontPasSupprimees", QStringLiteral("s utilisées ne seront pas supprimées.")};
  t.LeReste = {Prefixe + "VoulezVousSupprimerLeReste", QStringLiteral("Voulez-vous supprimer le reste de la sélection ?")};
  t.Tout = {Prefixe + "VoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?")};
  return t;
}

QString QuestionSuppressionSelection(uint32_t Refuses, const TextesSuppressionSelection& Textes) {
  if (Refuses == 0) return Texte(Textes.Tout);
  // With 3 refused the result is "3", Entite, NeSerontPas, a line break, then LeReste. Nothing
  // separates the count from Entite, so that text must bring its own space.
  return QString::number(Refuses) + Texte(Textes.Entite) + Texte(Refuses == 1 ? Textes.NeSeraPas : Textes.NeSerontPas) +
         QStringLiteral("\r\n") + Texte(Textes.LeReste);
}

bool SupprimerSelectionEntite(TypeTableauIndices& Selection, const TextesSuppressionSelection& Textes,
                              const std::function<bool(uint32_t)>& EstUtilise,
                              const std::function<void(uint32_t)>& Supprimer) {
  if (Selection.Nombre == 0) return false;
  TypeTableauIndices refuses;
  std::vector<uint32_t> supprimables;
  // Selection counts from 1. All numbers are sorted before anything is deleted, so the question
  // can state the refused count.
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    if (EstUtilise(Selection[i]))
      AjouterElement(Selection[i], refuses);
    else
      supprimables.push_back(Selection[i]);
  }
  if (supprimables.empty()) {
    AfficherMessage(true, Texte(Selection.Nombre == 1 ? Textes.RefusUn : Textes.RefusPlusieurs), QString(),
                    Textes.GenreRefus, Boutons({BoutonOK}));
    return false;
  }
  if (AfficherMessage(true, QuestionSuppressionSelection(refuses.Nombre, Textes), QString(), GenreConfirmation,
                      Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  // The edition opens only after Oui; a refusal or a cancel leaves Selection as it was.
  EditionBase edition;
  for (uint32_t n : supprimables) Supprimer(n);
  edition.Valider();
  CopierEnsemble(refuses, Selection);
  return true;
}
