#include "KalGroupe.h"

#include "KalEntite.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalProfesseur.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"

#include "Interaction.h"
#include "Traduc.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeGroupe* TableGroupes = nullptr;
TPile PileGroupes;
int32_t& CompteurGroupes = DerniersIdentifiants.Valeurs[5];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeGroupe, Nom), 16},
};

// Before 1.0.5.0 the notation type is at +22 and there is no visible flag.
void LireGroupe(TFluxLecture& Flux, TypeGroupe& r) {
  ViderGroupe(r);
  uint8_t brut[sizeof(TypeGroupe)];
  Flux.Lire(brut, sizeof brut);
  if (!VersionBaseAnterieureA(1, 0, 5, 0)) {
    std::memcpy(static_cast<void*>(&r), brut, sizeof r);
    return;
  }
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Nom, brut + 4, sizeof r.Nom);
  r.Extrait = brut[21];
  r.TypeNotation = brut[22];
}

}  // namespace

void ViderGroupe(TypeGroupe& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeGroupe));
  Enregistrement.Extrait = 1;
  Enregistrement.Visible = 1;
  Enregistrement.TypeNotation = TypeNotationParDefaut;
}

void DetruireTableGroupes() { DetruireTableEntite(TableGroupes); }

void CreerTableGroupes() {
  CreerTableEntite(TableGroupes, 3);
  TypeGroupe* t = TableGroupes;
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Visible, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Extrait, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 3, &t->Nom, sizeof t->Nom, ComparaisonString);
}

void EmpilerPositionGroupes() { EmpilerPositionEntite(TableGroupes, PileGroupes); }

void DepilerPositionGroupes() { DepilerPositionEntite(TableGroupes, PileGroupes); }

uint32_t NombreGroupes() { return NombreEntite(TableGroupes); }

int64_t TailleGroupes(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeGroupe)); }

void LireTableGroupes(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableGroupes, SectionGroupes, sizeof(TypeGroupe), ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireGroupe,
                  [](TypeGroupe& r) {
                    if (ProfesseurCourant != 0 || EntreeEnseignant) r.Extrait = 1;
                    r.Visible = MasquerAutresProfs != 0 && r.Nom.Longueur != 0 &&
                                        (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur))
                                    ? 0
                                    : 1;
                    return true;
                  });
}

void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableGroupes, PileGroupes, [copie](TFluxEcriture& F, TypeGroupe& r) {
    if (copie) r.Extrait = 1;
    F.Ecrire(&r, sizeof r);
  });
}

namespace {

// Seeks index 3 at (visible, extracted, name) and answers the position reached.
uint32_t ChercherIndexGroupes(uint8_t Visible, uint8_t Extrait, const ChaineCourte<16>& Nom) {
  std::memset(static_cast<void*>(TableGroupes), 0, sizeof(TypeGroupe));
  TableGroupes->Visible = Visible;
  TableGroupes->Extrait = Extrait;
  TableGroupes->Nom = Nom;
  return ChercherCle(TableGroupes, 3);
}

// The count of index 3 before (visible, extracted) less the reserved record.
uint32_t CompterAvant(uint8_t Visible, uint8_t Extrait) {
  if (TableGroupes == nullptr || NombreGroupes() == 0) return 0;
  EmpilerPositionGroupes();
  const uint32_t p = ChercherIndexGroupes(Visible, Extrait, ChaineCourte<16>());
  const bool atteint = StatutTable > 0;
  DepilerPositionGroupes();
  if (!atteint) return NombreGroupes() - 1;
  return p >= 2 ? p - 2 : 0;
}

// Calls Action with each link of the group in the link table's index 2.
template <class T, class F>
void ParcourirLiens(T* Table, uint32_t Groupe, F&& Action) {
  if (Table == nullptr || Groupe == 0) return;
  std::memset(static_cast<void*>(Table), 0, sizeof(T));
  Table->Groupe = Groupe;
  ChercherCle(Table, 2);
  while (StatutTable > 0 && Table->Groupe == Groupe) {
    Action(*Table);
    EnregistrementSuivant(Table, 2);
  }
}

}  // namespace

bool AjouterGroupe() {
  if (TableGroupes == nullptr) return false;
  ++CompteurGroupes;
  TableGroupes->Identifiant = static_cast<uint32_t>(CompteurGroupes);
  TableGroupes->TypeNotation = 0;
  AjouterEnregistrement(TableGroupes);
  if (StatutTable != StatutTrouve) {
    --CompteurGroupes;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

uint32_t IndexDernierGroupeExtrait() { return CompterAvant(1, 0); }

uint32_t NombreGroupesVisibles() { return CompterAvant(0, 1); }

bool ChercherGroupeParNom(const QString& Texte) {
  if (TableGroupes == nullptr || NombreGroupes() == 0) return false;
  ChaineCourte<16> nom;
  nom.Affecter(Texte);
  ChercherIndexGroupes(1, 1, nom);
  if (StatutTable <= 0) DernierEnregistrement(TableGroupes, 3);
  if (StatutTable > 0 && (TableGroupes->Extrait == 0 || TableGroupes->Visible == 0))
    EnregistrementPrecedent(TableGroupes, 3);
  return StatutTable > 0 && TableGroupes->Identifiant > 1;
}

uint32_t NombreElevesDuGroupe() {
  if (TableGroupes == nullptr || TableRelationsGroupeEleve == nullptr) return 0;
  const uint32_t groupe = NumeroEnregistrement(TableGroupes);
  uint32_t n = 0;
  EmpilerPositionRelationsGroupeEleve();
  ParcourirLiens(TableRelationsGroupeEleve, groupe, [&n](const TypeRelationGroupeEleve&) { ++n; });
  DepilerPositionRelationsGroupeEleve();
  return n;
}

uint8_t NotationDuGroupe() {
  if (TableGroupes == nullptr || TableRelationsGroupeEleve == nullptr || TableEleves == nullptr) return 0;
  const uint32_t groupe = NumeroEnregistrement(TableGroupes);
  TypeTableauIndices types;
  EmpilerPositionRelationsGroupeEleve();
  EmpilerPositionEleves();
  EmpilerPositionClasses();
  ParcourirLiens(TableRelationsGroupeEleve, groupe, [&types](const TypeRelationGroupeEleve& l) {
    if (types.Nombre >= 2) return;
    uint8_t type = 0;
    AllerAEnregistrement(TableEleves, l.Eleve);
    if (StatutTable > 0 && TableEleves->Annees[1].Classe != 0 && TableClasses != nullptr) {
      AllerAEnregistrement(TableClasses, TableEleves->Annees[1].Classe);
      if (StatutTable > 0) type = TableClasses->TypeNotation;
    }
    AjouterElement(type, types);
  });
  DepilerPositionClasses();
  DepilerPositionEleves();
  DepilerPositionRelationsGroupeEleve();
  if (types.Nombre == 0) return 0;
  return types.Nombre == 1 ? static_cast<uint8_t>(types[1]) : 4;
}

bool ParcourirClassesDuGroupe(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr || TableRelationsGroupeClasse == nullptr || TableClasses == nullptr) return false;
  const uint32_t groupe = NumeroEnregistrement(TableGroupes);
  std::vector<uint32_t> classes;
  EmpilerPositionRelationsGroupeClasse();
  ParcourirLiens(TableRelationsGroupeClasse, groupe,
                 [&classes](const TypeRelationGroupeClasse& l) { classes.push_back(l.Classe); });
  DepilerPositionRelationsGroupeClasse();
  bool resultat = false;
  EmpilerPositionClasses();
  for (uint32_t c : classes) {
    AllerAEnregistrement(TableClasses, c);
    if (StatutTable <= 0) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  DepilerPositionClasses();
  return resultat;
}

bool GroupeNumeroEstUtilise(uint32_t Enregistrement) {
  if (TableGroupes == nullptr) return false;
  EmpilerPositionGroupes();
  AllerAEnregistrement(TableGroupes, Enregistrement);
  const bool utilise = StatutTable > 0 && NombreServicesDuGroupe() > 0;
  DepilerPositionGroupes();
  return utilise;
}

void SupprimerGroupe() {
  if (TableGroupes == nullptr) return;
  const uint32_t groupe = NumeroEnregistrement(TableGroupes);
  if (groupe == 0) return;
  ParcourirServicesDuGroupe(SupprimerService, nullptr);
  // The links are gathered first: deleting moves the index under the walk.
  for (auto* table : {static_cast<void*>(TableRelationsGroupeClasse), static_cast<void*>(TableRelationsGroupeEleve)}) {
    if (table == nullptr) continue;
    std::vector<uint32_t> liens;
    if (table == TableRelationsGroupeClasse)
      ParcourirLiens(TableRelationsGroupeClasse, groupe,
                     [&liens](const TypeRelationGroupeClasse&) { liens.push_back(NumeroEnregistrement(TableRelationsGroupeClasse)); });
    else
      ParcourirLiens(TableRelationsGroupeEleve, groupe,
                     [&liens](const TypeRelationGroupeEleve&) { liens.push_back(NumeroEnregistrement(TableRelationsGroupeEleve)); });
    for (uint32_t l : liens) {
      AllerAEnregistrement(table, l);
      if (StatutTable > 0) SupprimerEnregistrement(table);
    }
  }
  AllerAEnregistrement(TableGroupes, groupe);
  if (StatutTable > 0) SupprimerEnregistrement(TableGroupes);
}

bool SupprimerSelectionGroupes(TypeTableauIndices& Selection) {
  if (TableGroupes == nullptr || Selection.Nombre == 0) return false;
  TypeTableauIndices utilises;
  for (uint32_t i = 1; i <= Selection.Nombre; ++i)
    if (GroupeNumeroEstUtilise(Selection[i])) AjouterElement(Selection[i], utilises);
  const uint32_t n = utilises.Nombre;
  if (n == Selection.Nombre) {
    const QString texte = n == 1
        ? Traduire("KalRessoPasSupprimeeCarUtilisee", QString::fromUtf8("Ce groupe étant utilisé, il ne peut être supprimé !"))
        : Traduire("KalRessoPasSupprimeesCarUtilisees",
                   QString::fromUtf8("Ces groupes étant utilisés, ils ne peuvent être supprimés !"));
    AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
    return false;
  }
  QString question;
  if (n > 0) {
    question = QString::number(n) + Traduire("KalRessoGroupe", QStringLiteral(" groupe")) +
               (n == 1 ? Traduire("KalRessoNeSeraPasSupprimee", QString::fromUtf8(" utilisé ne sera pas supprimé."))
                       : Traduire("KalRessoNeSerontPasSupprimees", QString::fromUtf8("s utilisés ne seront pas supprimés."))) +
               QStringLiteral("\r\n") +
               Traduire("KalRessoVoulezVousSupprimerLeReste", QString::fromUtf8("Voulez-vous supprimer le reste de la sélection ?"));
  } else {
    question = Traduire("KalRessoVoulezVousSupprimer", QString::fromUtf8("Voulez-vous supprimer la sélection ?"));
  }
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  EmpilerPositionGroupes();
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    if (ContientElement(Selection[i], utilises)) continue;
    AllerAEnregistrement(TableGroupes, Selection[i]);
    if (StatutTable > 0) SupprimerGroupe();
  }
  DepilerPositionGroupes();
  MarquerBaseModifiee();
  CopierEnsemble(utilises, Selection);
  return true;
}
