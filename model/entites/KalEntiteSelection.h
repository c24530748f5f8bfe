// What several entity tables share beyond their layout: the confirmed deletion of a
// multiple selection, the reading loop of a table with its own merge rule, and walks
// over an index or in record-number order that tolerate a callback deleting its record.
#pragma once

#include "Flux.h"
#include "KalEntite.h"

#include "Interaction.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The texts of one table's deletion of a selection, each with its translation key.
struct TexteCle {
  std::string Cle;
  QString Texte;
};
struct TextesSuppressionSelection {
  TexteCle RefusUn;        // every selected record is used, one selected
  TexteCle RefusPlusieurs;  // every selected record is used, several selected
  TexteCle Entite;          // after the count of refused records
  TexteCle NeSeraPas;       // one refused
  TexteCle NeSerontPas;     // several refused
  TexteCle LeReste;
  TexteCle Tout;
  uint8_t GenreRefus = GenreInformation;
};

// The feminine texts that most tables use: the key prefix, the entity identifier and its text.
TextesSuppressionSelection TextesSuppressionFeminins(const std::string& Prefixe, const std::string& Entite,
                                                     const QString& TexteEntite, const QString& RefusUn,
                                                     const QString& RefusPlusieurs);

// The question asked when k records of the selection are refused (none: the plain question).
QString QuestionSuppressionSelection(uint32_t Refuses, const TextesSuppressionSelection& Textes);

// Refused set := the used records; all refused: the refusal, false; otherwise the question,
// and on Oui each other record deleted, the base marked modified, the selection left with the
// refused ones; true.
bool SupprimerSelectionEntite(TypeTableauIndices& Selection, const TextesSuppressionSelection& Textes,
                              const std::function<bool(uint32_t)>& EstUtilise,
                              const std::function<void(uint32_t)>& Supprimer);

// Walks index Index from the key the buffer holds while Garder accepts the record reached.
// The next record is located before the callback runs, so the callback may delete its record.
template <class T, class FGarder>
bool ParcourirIndex(T* Table, uint32_t Index, FGarder&& Garder, FonctionRappel Rappel, void* Donnees,
                    const std::function<void()>& AvantRappel = {}) {
  if (Table == nullptr) return false;
  bool resultat = false;
  ChercherCle(Table, Index);
  while (!resultat && StatutTable > 0 && Garder(*Table)) {
    const uint32_t a = NumeroEnregistrement(Table);
    EnregistrementSuivant(Table, Index);
    const uint32_t b = StatutTable > 0 && Garder(*Table) ? NumeroEnregistrement(Table) : 0;
    AllerAEnregistrement(Table, a);
    if (AvantRappel) AvantRappel();
    resultat = Rappel(Donnees);
    if (b == 0) break;
    AllerAEnregistrement(Table, b);
  }
  return resultat;
}

// The records numbered in Numeros made current in turn (a missing one is passed over) until
// the callback answers true; the table's current record is given back afterwards.
template <class T>
bool VisiterEnregistrements(T* Table, const std::vector<uint32_t>& Numeros, FonctionRappel Rappel, void* Donnees) {
  bool resultat = false;
  const uint32_t courant = NumeroEnregistrement(Table);
  for (uint32_t n : Numeros) {
    AllerAEnregistrement(Table, n);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  AllerAEnregistrement(Table, courant);
  return resultat;
}

// Every record of the table accepted by Garder, in record-number order; the numbers are
// collected first, so the callback may delete records.
template <class T, class FGarder>
bool ParcourirEnOrdreDeNumero(T* Table, FGarder&& Garder, FonctionRappel Rappel, void* Donnees) {
  if (Table == nullptr) return false;
  std::vector<uint32_t> numeros;
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
    if (Garder(*Table)) numeros.push_back(NumeroEnregistrement(Table));
  for (uint32_t n : numeros) {
    AllerAEnregistrement(Table, n);
    if (StatutTable == StatutTrouve && Rappel(Donnees)) return true;
  }
  return false;
}

// The reader of a table with its own merge rule: each record read (Lire fills a zeroed
// record), checked, then inserted as read by Inserer or, while a copy is merged, handed to
// Fusionner; the load check after each.
template <class T, class FLire, class FInserer, class FFusionner>
void LireTableAvecFusion(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte, uint32_t TailleLue,
                         std::span<const ChampChaine> Chaines, FLire&& Lire, FInserer&& Inserer, FFusionner&& Fusionner) {
  static_assert(std::is_trivially_copyable_v<T>);
  VerifierNombreEnregistrements(Flux, n, TailleLue);
  for (int32_t i = 0; i < n; ++i) {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof(T));
    LireEnregistrement(Lire, Flux, r, Contexte);
    VerifierChaines(r, Chaines);
    if (Contexte.Fusion)
      Fusionner(r);
    else
      Inserer(r);
    VerifierLecture();
  }
}

// The plain insertion of the pattern: next identifier, insert; the base marked modified on
// success, the counter given back otherwise.
template <class T>
bool AjouterEntite(T* Table, int32_t& Compteur) {
  if (Table == nullptr) return false;
  EditionBase edition;
  EcrireCardinalChamp(Table, static_cast<uint32_t>(++Compteur));
  AjouterEnregistrement(Table);
  if (StatutTable != StatutTrouve) {
    --Compteur;
    return false;
  }
  edition.Valider();
  return true;
}

// Merge by identifier, then by the table's natural key (index 2, the buffer filled with the
// copy's record): true and the correspondence noted when a record of the open base matches.
template <class T>
bool FusionnerParIdentifiantOuCle(T* Table, const T& r, int32_t Section) {
  const uint32_t ancien = IdentifiantEnregistrement(r);
  if (ChercherParIdentifiant(Table, ancien) == StatutTrouve) {
    AjouterCorrespondance(Section, ancien, ancien);
    return true;
  }
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  ChercherCle(Table, 2);
  if (StatutTable == StatutTrouve) {
    AjouterCorrespondance(Section, ancien, IdentifiantEnregistrement(*Table));
    return true;
  }
  return false;
}

// Whether a record of the table satisfies Garder; the current record is kept.
template <class T, class FGarder>
bool ExisteEnregistrement(T* Table, FGarder&& Garder) {
  if (Table == nullptr) return false;
  const uint32_t courant = NumeroEnregistrement(Table);
  bool trouve = false;
  for (PremierEnregistrement(Table, 0); StatutTable > 0 && !trouve; EnregistrementSuivant(Table, 0)) trouve = Garder(*Table);
  if (courant != 0) AllerAEnregistrement(Table, courant);
  return trouve;
}

// Modifier applied to every record that satisfies Garder, each rewritten; the current record
// is kept. Answers the number of records rewritten.
template <class T, class FGarder, class FModifier>
uint32_t ModifierEnregistrementsSi(T* Table, FGarder&& Garder, FModifier&& Modifier) {
  if (Table == nullptr) return 0;
  const uint32_t courant = NumeroEnregistrement(Table);
  std::vector<uint32_t> numeros;
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
    if (Garder(*Table)) numeros.push_back(NumeroEnregistrement(Table));
  uint32_t n = 0;
  for (uint32_t numero : numeros) {
    AllerAEnregistrement(Table, numero);
    if (StatutTable != StatutTrouve) continue;
    Modifier(*Table);
    ModifierEnregistrement(Table);
    if (StatutTable == StatutAucun) ++n;
  }
  if (courant != 0) AllerAEnregistrement(Table, courant);
  return n;
}

// A table whose index 3 orders the records by (visible, extraction flag, name), the record
// with an empty name being the reserved one: classes and groups. Extrait names its flag.
template <class T>
struct TableAExtraction {
  T* Table;
  void (*Empiler)();
  void (*Depiler)();
  uint8_t T::*Extrait;
};

template <class T>
bool EstReserveSansNom(const T& r) {
  return r.Nom.Longueur == 0;
}

// Visits the noted records still present, each made current, the position kept.
template <class T>
bool VisiterNotes(const TableAExtraction<T>& t, const std::vector<uint32_t>& Liste, FonctionRappel Rappel, void* Donnees) {
  bool resultat = false;
  GardePosition garde(t.Empiler, t.Depiler);
  for (uint32_t k : Liste) {
    AllerAEnregistrement(t.Table, k);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

// Every record in record-number order, noted first, then visited.
template <class T>
bool ParcourirTous(const TableAExtraction<T>& t, FonctionRappel Rappel, void* Donnees) {
  if (t.Table == nullptr) return false;
  std::vector<uint32_t> liste;
  {
    GardePosition garde(t.Empiler, t.Depiler);
    PremierEnregistrement(t.Table, 0);
    while (StatutTable > 0) {
      liste.push_back(NumeroEnregistrement(t.Table));
      EnregistrementSuivant(t.Table, 0);
    }
  }
  return VisiterNotes(t, liste, Rappel, Donnees);
}

// Every visible record but the reserved one gets the flag Drapeau.
template <class T>
void ChangerExtractionVisibles(const TableAExtraction<T>& t, uint8_t Drapeau) {
  if (t.Table == nullptr) return;
  GardePosition garde(t.Empiler, t.Depiler);
  std::memset(static_cast<void*>(t.Table), 0, sizeof(T));
  t.Table->Visible = 1;
  t.Table->*t.Extrait = Drapeau != 0 ? 0 : 1;
  ChercherCle(t.Table, 3);
  // A rewrite moves the record in index 3: the records are noted first.
  std::vector<uint32_t> liste;
  while (StatutTable > 0 && t.Table->Visible != 0 && t.Table->*t.Extrait != Drapeau) {
    if (!EstReserveSansNom(*t.Table)) liste.push_back(NumeroEnregistrement(t.Table));
    EnregistrementSuivant(t.Table, 3);
  }
  for (uint32_t k : liste) {
    AllerAEnregistrement(t.Table, k);
    t.Table->*t.Extrait = Drapeau;
    ModifierEnregistrement(t.Table);
  }
}

// The selected records but the reserved one get the flag Drapeau.
template <class T>
void ChangerExtractionSelection(const TableAExtraction<T>& t, const TypeTableauIndices& Selection, uint8_t Drapeau) {
  if (t.Table == nullptr) return;
  GardePosition garde(t.Empiler, t.Depiler);
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    AllerAEnregistrement(t.Table, Selection[i]);
    if (StatutTable != StatutTrouve || EstReserveSansNom(*t.Table) || t.Table->*t.Extrait == Drapeau) continue;
    t.Table->*t.Extrait = Drapeau;
    ModifierEnregistrement(t.Table);
  }
}

// The extracted visible record at or after Texte in index 3, else the last extracted one.
template <class T>
bool ChercherExtraitParNom(const TableAExtraction<T>& t, const QString& Texte) {
  if (t.Table == nullptr) return false;
  std::memset(static_cast<void*>(t.Table), 0, sizeof(T));
  t.Table->Visible = 1;
  t.Table->*t.Extrait = 1;
  t.Table->Nom.Affecter(Texte.left(16));
  ChercherCle(t.Table, 3);
  if (StatutTable <= 0) DernierEnregistrement(t.Table, 3);
  if (StatutTable > 0 && t.Table->*t.Extrait == 0) EnregistrementPrecedent(t.Table, 3);
  return StatutTable > 0 && t.Table->Identifiant > 1 && !EstReserveSansNom(*t.Table);
}

// Position in index 3 of the first record at or after (Visible, Extrait, empty name), less
// the reserved record and the 1-based count; every record but the reserved one when none follows.
template <class T>
uint32_t CompterAvantExtraction(const TableAExtraction<T>& t, uint8_t Visible, uint8_t Extrait) {
  if (t.Table == nullptr) return 0;
  uint32_t p;
  bool atteint;
  {
    GardePosition garde(t.Empiler, t.Depiler);
    std::memset(static_cast<void*>(t.Table), 0, sizeof(T));
    t.Table->Visible = Visible;
    t.Table->*t.Extrait = Extrait;
    p = ChercherCle(t.Table, 3);
    atteint = StatutTable > 0;
  }
  if (atteint) return p >= 2 ? p - 2 : 0;
  const uint32_t n = NombreEntite(t.Table);
  return n > 0 ? n - 1 : 0;
}
