/*
 * Keeps the report-card comments in an indexed table and handles their search, entry, deletion,
 * loading and merging. A live comment is identified by student, service, rubric and period, with
 * service 0 for a general comment, and ChercherCleAppreciation looks that key up in index 2.
 * EnregistrerAppreciation builds on it to add, change or delete, while LireTableAppreciations
 * either inserts the records read or passes them to FusionnerAppreciation. TableAppreciations is
 * also the buffer of the current record, so a search overwrites it, and StatutTable must be read
 * before another table call replaces it.
 */
#include "KalAppreciation.h"

#include "KalEleve.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"

#include <QString>

#include <algorithm>
#include <vector>

#include <cstddef>
#include <cstring>

TypeAppreciation* TableAppreciations = nullptr;
TPile PileAppreciations;
// A reference into the shared array of last identifiers, so raising or lowering the counter
// changes the array itself.
int32_t& CompteurAppreciations = DerniersIdentifiants.Valeurs[35];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeAppreciation, Texte), 255},
};

// Rubrique is absent from this list, so its value is kept as read, while these three fields are
// translated by ResoudreReferences.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeAppreciation, Eleve), SectionEleves},
    {offsetof(TypeAppreciation, Service), SectionServices},
    {offsetof(TypeAppreciation, Periode), SectionPeriodes},
};

// The period of a comment of a base before 1.0.5.0, from its notation type and rank; 0 for none.
uint32_t PeriodeDeTypeEtRang(uint8_t Type, uint8_t Rang) {
  uint32_t trouvee = 0;
  {
    // The inner block ends the guard's life before the fallback below, so the period that was
    // current is restored whatever the search finds.
    GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    PremierEnregistrement(TablePeriodes, 1);
    while (StatutTable > 0 && trouvee == 0) {
      if (TablePeriodes->TypeNotation == Type && TablePeriodes->Rang == Rang) trouvee = TablePeriodes->Identifiant;
      EnregistrementSuivant(TablePeriodes, 1);
    }
  }
  // Without a matching period, type and rank map to fixed numbers: type 1 with ranks 0 to 2 gives
  // 1 to 3, type 2 with ranks 0 and 1 gives 4 and 5, and type 3 gives 6. Other types give 7 when
  // at least seven periods exist. For example, type 2 with rank 1 gives 4 + 1 = 5.
  if (trouvee != 0) return trouvee;
  if (Type == 1) return Rang <= 2 ? 1u + Rang : 0u;
  if (Type == 2) return Rang <= 1 ? 4u + Rang : 0u;
  if (Type == 3) return 6;
  return NombrePeriodes() >= 7 ? 7 : 0;
}

// Before 1.0.5.0 the rubric is at +16, the notation type and rank at +20 and the text at +22.
void LireAppreciation(TFluxLecture& Flux, TypeAppreciation& r, const ContexteLecture& Contexte) {
  Flux.Lire(&r, sizeof r);
  if (!Contexte.AnterieureA(1, 0, 5, 0)) return;
  // Both layouts fill the same 280 bytes, but the old text starts at 22 and the new one at 24. The
  // two areas overlap, so the fields are rebuilt from a separate copy after everything from
  // Periode onwards is cleared.
  uint8_t brut[sizeof(TypeAppreciation)];
  std::memcpy(brut, &r, sizeof brut);
  std::memset(static_cast<void*>(&r.Periode), 0, sizeof(TypeAppreciation) - offsetof(TypeAppreciation, Periode));
  std::memcpy(&r.Rubrique, brut + 16, 4);
  std::memcpy(&r.Texte, brut + 22, sizeof r.Texte);
  r.Periode = PeriodeDeTypeEtRang(brut[20], brut[21]);
}

}  // namespace

void ViderAppreciation(TypeAppreciation& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeAppreciation));
}

void DetruireTableAppreciations() { DetruireTableEntite(TableAppreciations); }

void CreerTableAppreciations() {
  CreerTableEntite(TableAppreciations, 5);
  auto* t = TableAppreciations;
  // Unique index with Supprimee as its first key: a live comment and a marked one may share the
  // other four values, but two live ones or two marked ones may not.
  DefinirIndex(t, 2, 5, true);
  DefinirCle(t, 2, 1, &t->Supprimee, 1, ComparaisonBooleens);
  DefinirCle(t, 2, 2, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 4, &t->Rubrique, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 5, &t->Periode, 4, ComparaisonCardinaux);
  // Indexes 3, 4 and 5 each begin with the field that ParcourirAppreciationsPar searches on.
  // Changing their first key would break those walks.
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Service, 4, ComparaisonCardinaux);
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Service, 4, ComparaisonCardinaux);
  DefinirIndex(t, 5, 1, false);
  DefinirCle(t, 5, 1, &t->Periode, 4, ComparaisonCardinaux);
}

void EmpilerPositionAppreciations() { EmpilerPositionEntite(TableAppreciations, PileAppreciations); }

void DepilerPositionAppreciations() { DepilerPositionEntite(TableAppreciations, PileAppreciations); }

uint32_t NombreAppreciations() { return NombreEntite(TableAppreciations); }

// Widening before the multiplication avoids 32-bit overflow: 10,000,000 records take 2,800,000,000
// bytes, beyond the int32_t limit of 2,147,483,647.
int64_t TailleAppreciations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeAppreciation)); }

namespace {

// Clearing the buffer sets Supprimee to 0, so only live comments match. The previous current
// record is lost from the buffer, and a caller that needs it must guard its position.
bool ChercherCleAppreciation(uint32_t Eleve, uint32_t Service, uint32_t Rubrique, uint32_t Periode) {
  ViderAppreciation(*TableAppreciations);
  TableAppreciations->Eleve = Eleve;
  TableAppreciations->Service = Service;
  TableAppreciations->Rubrique = Rubrique;
  TableAppreciations->Periode = Periode;
  ChercherCle(TableAppreciations, 2);
  return StatutTable == StatutTrouve;
}

// A comment of a teacher copy being merged (its references translated).
void FusionnerAppreciation(const TypeAppreciation& r) {
  EditionBase edition;
  bool refuse = PeriodeCloturee(r.Periode);
  // A comment on a service is accepted only if that service exists and belongs to
  // ProfesseurCourant. The status is tested first because TableServices->Professeur means nothing
  // after a failed move. A general comment instead needs EstProfesseurPrincipal and a nonzero
  // AutoriserEditionOrientation.
  if (r.Service != 0) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, r.Service);
    refuse = refuse || StatutTable != StatutTrouve || TableServices->Professeur != ProfesseurCourant;
  } else {
    refuse = refuse || !EstProfesseurPrincipal || AutoriserEditionOrientation == 0;
  }
  if (refuse) return;
  if (ChercherCleAppreciation(r.Eleve, r.Service, r.Rubrique, r.Periode)) {
    VerifierLecture();
    if (r.Supprimee != 0) {
      // Deleted in the copy: gone from the school base too, never kept with a mark there.
      SupprimerEnregistrement(TableAppreciations);
      edition.Valider();
      ++BilanFusion.AppreciationsSupprimees;
    } else {
      // The base's own identifier is kept and only the text is taken from the copy. The
      // correspondence then maps the copy's identifier to this one.
      const uint32_t identifiant = TableAppreciations->Identifiant;
      TableAppreciations->Texte = r.Texte;
      ModifierEnregistrement(TableAppreciations);
      if (StatutTable >= 0) edition.Valider();
      AjouterCorrespondance(SectionAppreciations, r.Identifiant, identifiant);
    }
  } else if (r.Supprimee == 0) {
    // The added comment receives a new identifier from the counter, so the correspondence reads it
    // from the buffer after the insertion.
    if (AjouterAppreciation(r.Eleve, r.Service, r.Rubrique, r.Periode, r.Texte.EnQString())) {
      AjouterCorrespondance(SectionAppreciations, r.Identifiant, TableAppreciations->Identifiant);
      ++BilanFusion.AppreciationsAjoutees;
    }
  }
}

}  // namespace

void LireTableAppreciations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeAppreciation));
  for (int32_t i = 0; i < n; ++i) {
    TypeAppreciation r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    LireAppreciation(Flux, r, Contexte);
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
    // A comment whose student or period did not resolve is dropped. Service 0 is let through,
    // since it denotes a general comment.
    if (r.Eleve != 0 && r.Periode != 0) {
      if (Contexte.Fusion) {
        FusionnerAppreciation(r);
      } else if (ProfesseurCourant != 0 || r.Supprimee == 0) {
        // A school base keeps no comment deleted in a copy.
        InsererEnregistrement(TableAppreciations, r);
        // The record keeps the identifier it was read with, so the counter is raised to the
        // highest one seen: at 12, reading identifier 20 makes it 20, and the next new comment
        // gets 21.
        if (StatutTable == StatutTrouve && static_cast<uint32_t>(CompteurAppreciations) < r.Identifiant)
          CompteurAppreciations = static_cast<int32_t>(r.Identifiant);
      }
    }
    VerifierLecture();
  }
}

bool AjouterAppreciation(uint32_t Eleve, uint32_t Service, uint32_t Rubrique, uint32_t Periode, const QString& Texte) {
  EditionBase edition;
  if (TableAppreciations == nullptr) return false;
  ViderAppreciation(*TableAppreciations);
  TableAppreciations->Eleve = Eleve;
  TableAppreciations->Service = Service;
  TableAppreciations->Rubrique = Rubrique;
  TableAppreciations->Periode = Periode;
  TableAppreciations->Texte.Affecter(Texte.left(255));
  // The number is taken before the insertion because the record must carry it; a refusal, such as
  // a duplicate key, gives it back.
  ++CompteurAppreciations;
  TableAppreciations->Identifiant = static_cast<uint32_t>(CompteurAppreciations);
  AjouterEnregistrement(TableAppreciations);
  if (StatutTable != StatutTrouve) {
    --CompteurAppreciations;
    return false;
  }
  edition.Valider();
  return true;
}

ResultatEcritureAppreciation EnregistrerAppreciation(uint32_t Eleve, uint32_t Service, uint32_t Rubrique, uint32_t Periode,
                                                     const QString& Texte, int32_t Limite) {
  if (TableAppreciations == nullptr || Eleve == 0) return AppreciationNonEcrite;
  EditionBase edition;
  GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  // A successful search leaves the comment in the buffer, and both the deletion and the change
  // below act on that current record.
  if (!ChercherCleAppreciation(Eleve, Service, Rubrique, Periode)) {
    if (Texte.isEmpty()) return AppreciationIdentique;
    // The insert marks the base itself.
    return AjouterAppreciation(Eleve, Service, Rubrique, Periode, Texte) ? AppreciationEcrite : AppreciationNonEcrite;
  }
  if (Texte.isEmpty()) {
    SupprimerAppreciation(nullptr);
  } else {
    // Limite is brought into 0 to 255, so 300 becomes 255. The comparison uses the cut text, so a
    // longer entry whose kept part is already stored counts as identical and writes nothing.
    const QString texte = Texte.left(std::clamp(Limite, 0, 255));
    if (TableAppreciations->Texte.EnQString() == texte) return AppreciationIdentique;
    TableAppreciations->Texte.Affecter(texte);
    ModifierEnregistrement(TableAppreciations);
  }
  if (StatutTable < 0) return AppreciationNonEcrite;
  edition.Valider();
  return AppreciationEcrite;
}

// The student and service are the records current in their tables, so both must be positioned
// before the call.
bool ChercherAppreciationDuService(uint32_t Rubrique, uint32_t Periode) {
  if (TableAppreciations == nullptr || TableEleves == nullptr || TableServices == nullptr) return false;
  return ChercherCleAppreciation(NumeroEnregistrement(TableEleves), NumeroEnregistrement(TableServices), Rubrique, Periode);
}

bool ChercherAppreciationGenerale(uint32_t Rubrique, uint32_t Periode) {
  if (TableAppreciations == nullptr || TableEleves == nullptr) return false;
  return ChercherCleAppreciation(NumeroEnregistrement(TableEleves), 0, Rubrique, Periode);
}

bool ChercherAppreciationDuReleve(uint32_t Periode) { return ChercherAppreciationGenerale(0, Periode); }

bool SupprimerAppreciationsDuService(uint32_t Periode) {
  EditionBase edition;
  bool supprimee = false;
  // Covers rubrics 1 to 3. Each search makes the comment current for SupprimerAppreciation, and
  // the position in TableAppreciations is not restored afterwards.
  for (uint32_t k = 1; k <= 3; ++k)
    if (ChercherAppreciationDuService(k, Periode)) {
      SupprimerAppreciation(nullptr);
      supprimee = true;
    }
  return supprimee;
}

void EcrireTableAppreciations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableAppreciations, PileAppreciations, std::span<const ReferenceChamp>(References));
}

namespace {

// The comments whose 32-bit field at Decalage holds Valeur, on an index that begins with it.
bool ParcourirAppreciationsPar(uint32_t Index, std::size_t Decalage, uint32_t Valeur, FonctionRappel Rappel, void* Donnees) {
  if (TableAppreciations == nullptr) return false;
  // Record numbers are collected before any callback runs, so a callback that deletes or changes
  // comments cannot disturb the index walk.
  std::vector<uint32_t> trouvees;
  GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  ViderAppreciation(*TableAppreciations);
  // This points into the record buffer, so after each move it reads the field of the new current
  // record.
  auto* champ = reinterpret_cast<uint8_t*>(TableAppreciations) + Decalage;
  EcrireCardinalChamp(champ, Valeur);
  ChercherCle(TableAppreciations, Index);
  while (StatutTable > 0 && LireCardinalChamp(champ) == Valeur) {
    trouvees.push_back(NumeroEnregistrement(TableAppreciations));
    EnregistrementSuivant(TableAppreciations, Index);
  }
  bool resultat = false;
  for (uint32_t n : trouvees) {
    AllerAEnregistrement(TableAppreciations, n);
    // A record that an earlier callback removed is skipped.
    if (StatutTable != StatutTrouve) continue;
    // A callback returning true ends the walk, and that result is passed to the caller.
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

bool ParcourirAppreciationsDuService(FonctionRappel Rappel, void* Donnees) {
  if (TableServices == nullptr || TableAppreciations == nullptr) return false;
  return ParcourirAppreciationsPar(3, offsetof(TypeAppreciation, Service), NumeroEnregistrement(TableServices), Rappel, Donnees);
}

bool ParcourirAppreciationsDeLaPeriode(FonctionRappel Rappel, void* Donnees) {
  if (TablePeriodes == nullptr || TableAppreciations == nullptr) return false;
  return ParcourirAppreciationsPar(5, offsetof(TypeAppreciation, Periode), NumeroEnregistrement(TablePeriodes), Rappel, Donnees);
}

bool SupprimerAppreciation(void*) {
  if (TableAppreciations == nullptr || NumeroEnregistrement(TableAppreciations) == 0) return false;
  EditionBase edition;
  const uint32_t numero = NumeroEnregistrement(TableAppreciations);
  TableAppreciations->Supprimee = 1;
  // An identifier no higher than the original last one belongs to a comment the copy started with.
  // If that last one is 40, comment 38 is kept with its mark and comment 41 is removed.
  bool garder = ProfesseurCourant > 1 &&
                TableAppreciations->Identifiant <= static_cast<uint32_t>(DerniersIdentifiantsOrigine[SlotDeSection(SectionAppreciations)]);
  if (garder) {
    ModifierEnregistrement(TableAppreciations);
    // A mark the unique index refuses: the comment goes.
    garder = StatutTable == StatutAucun;
  }
  if (!garder) {
    // The refused change leaves the marked version in the buffer, so the stored record is made
    // current again before it is removed.
    AllerAEnregistrement(TableAppreciations, numero);
    SupprimerEnregistrement(TableAppreciations);
  }
  edition.Valider();
  // False lets a walk that uses this function as callback go on to the next comment.
  return false;
}

bool ParcourirAppreciationsDeLEleve(FonctionRappel Rappel, void* Donnees) {
  if (TableEleves == nullptr || TableAppreciations == nullptr) return false;
  return ParcourirAppreciationsPar(4, offsetof(TypeAppreciation, Eleve), NumeroEnregistrement(TableEleves), Rappel, Donnees);
}

namespace {

// Carries the caller's callback and its data through the single void* a walk accepts. It lives on
// the caller's stack, which suffices because the walk finishes before that function returns.
struct RelaisGenerales {
  FonctionRappel Rappel;
  void* Donnees;
};

}  // namespace

bool ParcourirAppreciationsGeneralesDeLEleve(FonctionRappel Rappel, void* Donnees) {
  RelaisGenerales relais{Rappel, Donnees};
  return ParcourirAppreciationsDeLEleve(
      [](void* D) {
        auto* r = static_cast<RelaisGenerales*>(D);
        // Comments tied to a service yield false without calling the callback, so the walk moves
        // on past them.
        return TableAppreciations->Service == 0 && r->Rappel(r->Donnees);
      },
      &relais);
}
