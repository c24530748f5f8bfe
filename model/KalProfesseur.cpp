#include "KalProfesseur.h"

#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalShell.h"

#include "Interaction.h"
#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeProfesseur* TableProfesseurs = nullptr;
TPile PileProfesseurs;
int32_t& CompteurProfesseurs = DerniersIdentifiants.Valeurs[3];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeProfesseur, Nom), 16},
    {offsetof(TypeProfesseur, Prenom), 16},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeProfesseur, Civilite), SectionCivilites},
};

bool CollecterDevoir(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableDevoirs), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

// Before a copy's assignments are read, the owner's assignments lose what lies in open
// periods: the copy brings it back, closed periods stay as the school has them.
void RetirerDevoirsPeriodesOuvertesDuProprietaire() {
  if (TableDevoirs == nullptr) return;
  EmpilerPositionProfesseurs();
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  TypeTableauIndices devoirs;
  if (StatutTable == StatutTrouve) ParcourirDevoirsDuProfesseur(CollecterDevoir, &devoirs);
  EmpilerPositionDevoirs();
  for (uint32_t k = 1; k <= devoirs.Nombre; ++k) {
    AllerAEnregistrement(TableDevoirs, devoirs[k]);
    if (StatutTable == StatutTrouve) RetirerDevoirPeriodesOuvertes(nullptr);
  }
  DepilerPositionDevoirs();
  DepilerPositionProfesseurs();
}

}  // namespace

void ViderProfesseur(TypeProfesseur& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeProfesseur));
  Enregistrement.Extrait = 1;
}

void DetruireTableProfesseurs() { DetruireTableEntite(TableProfesseurs); }

void CreerTableProfesseurs() { CreerTableEntite(TableProfesseurs, 1); }

void EmpilerPositionProfesseurs() { EmpilerPositionEntite(TableProfesseurs, PileProfesseurs); }

void DepilerPositionProfesseurs() { DepilerPositionEntite(TableProfesseurs, PileProfesseurs); }

uint32_t NombreProfesseurs() { return NombreEntite(TableProfesseurs); }

int64_t TailleProfesseurs(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeProfesseur)); }

void LireTableProfesseurs(TFluxLecture& Flux, int32_t n) {
  BaseMonoProfesseur = n < 3;
  LireTableEntite(
      Flux, n, TableProfesseurs, SectionProfesseurs, sizeof(TypeProfesseur), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
      LireEnregistrementBrut<TypeProfesseur>,
      [](TypeProfesseur& r) {
        ResoudreReferences(r, std::span<const ReferenceChamp>(References));
        return true;
      },
      [](const TypeProfesseur& r) {
        // The header gave the owner's identifier; from now on he is designated by his record number.
        if (EstCopieProfesseur && r.Identifiant == IdentifiantProprietaire)
          ProfesseurCourant = NumeroEnregistrement(TableProfesseurs);
      });
  if (ModeCopieProfesseur && IdentifiantProprietaire != 0) {
    // Merging a copy: the owner is the open base's record that his identifier corresponds to.
    uint32_t proprietaire = IdentifiantProprietaire;
    if (EnregistrementDIdentifiant(proprietaire, SectionProfesseurs)) ProfesseurCourant = proprietaire;
  }
  if (ModeCopieProfesseur && ProfesseurCourant != 0) RetirerDevoirsPeriodesOuvertesDuProprietaire();
}

void EcrireTableProfesseurs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableProfesseurs, PileProfesseurs, [copie](TFluxEcriture& F, TypeProfesseur& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    if (copie) r.Extrait = 1;
    F.Ecrire(&r, sizeof r);
  });
}

uint32_t ProfesseurCourant = 0;
bool EstProfesseurPrincipal = false;
bool BaseMonoProfesseur = false;

void LibelleProfesseur(bool AvecCivilite, bool AvecPrenom, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  TypeProfesseur p = *TableProfesseurs;
  if (AvecCivilite && p.Civilite != 0 && TableCivilites != nullptr) {
    EmpilerPositionCivilites();
    AllerAEnregistrement(TableCivilites, p.Civilite);
    if (StatutTable > 0 && TableCivilites->Libelle.Longueur > 0)
      Texte = (TableCivilites->Libelle.EnQString() + u' ').left(21);
    DepilerPositionCivilites();
  }
  Texte += p.Nom.EnQString();
  if (AvecPrenom) Texte += u' ' + p.Prenom.EnQString();
}

void LibelleProfesseurParId(uint32_t Enregistrement, bool AvecCivilite, bool AvecPrenom, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  EmpilerPositionProfesseurs();
  AllerAEnregistrement(TableProfesseurs, Enregistrement);
  if (StatutTable > 0) LibelleProfesseur(AvecCivilite, AvecPrenom, Texte);
  DepilerPositionProfesseurs();
}

void NomFichierProfesseur(bool FormeCourte, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  Texte = TableProfesseurs->Nom.EnQString().left(FormeCourte ? 8 : 16);
  for (QChar& c : Texte)
    if (QStringLiteral("./:<>?\\|").contains(c)) c = u' ';
}

bool EstProfesseurPrincipalDUneClasse(uint32_t Enregistrement) {
  if (TableClasses == nullptr || Enregistrement == 0) return false;
  bool trouve = false;
  EmpilerPositionClasses();
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0 && !trouve) {
    trouve = TableClasses->ProfesseurPrincipal == Enregistrement;
    EnregistrementSuivant(TableClasses, 0);
  }
  DepilerPositionClasses();
  return trouve;
}

bool DroitsChefEtablissement() { return ProfesseurCourant == 0 && !EntreeEnseignant; }

bool SupprimerMotsDePasseProfesseurs() {
  // The menu offers it only beside the teacher list, which only the head sees; the command
  // does not rely on that.
  if (!DroitsChefEtablissement() || TableProfesseurs == nullptr) return false;
  const std::vector<uint32_t> selection = ProfesseursSelectionnes();
  if (selection.empty()) return false;
  QString question = Traduire("KalProfesseurInitialiserMotDePasse", QStringLiteral("Voulez-vous supprimer "));
  if (selection.size() == 1)
    question += QString::fromUtf8("le mot de passe du professeur sélectionné ?");
  else
    question += QStringLiteral("les mots de passe des ") + QString::number(selection.size()) +
                QString::fromUtf8(" professeurs sélectionnés ?");
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  EmpilerPositionProfesseurs();
  for (uint32_t n : selection) {
    AllerAEnregistrement(TableProfesseurs, n);
    if (StatutTable <= 0) continue;
    CoderMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
  }
  DepilerPositionProfesseurs();
  MarquerBaseModifiee();
  return true;
}
