/*
 * Keeps the teachers' table and the state telling who is at work in the base. TableProfesseurs is
 * both the table handle and the buffer of its current record: a move or search changes it, fields
 * are edited in it, then a store call writes it back and StatutTable gives the outcome. Work that
 * must not disturb the caller's record runs under a GardePosition. Reading a teacher's copy,
 * opened or merged, also settles ProfesseurCourant. Record 1 is a reserved entry, which the
 * counts, searches and extraction changes step over. The Extrait flag leads index 3, so extracted
 * teachers form one run there, followed by the others.
 */
#include "KalProfesseur.h"

#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalEntiteSelection.h"
#include "KalGroupe.h"
#include "KalService.h"
#include "KalShell.h"

#include "Interaction.h"
#include "Traduc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

TypeProfesseur* TableProfesseurs = nullptr;
TPile PileProfesseurs;
// A reference into the shared array of last identifiers: AjouterProfesseur raises the counter
// there directly. Slot 3 is also the number given to CreerTableEntite for this table.
int32_t& CompteurProfesseurs = DerniersIdentifiants.Valeurs[3];

namespace {

// Text fields with their capacity in characters, checked by VerifierChaines on each record merged
// from a copy before its names are used as search keys.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeProfesseur, Nom), 16},
    {offsetof(TypeProfesseur, Prenom), 16},
};

// In memory Civilite holds a record number of the titles table, as LibelleProfesseur uses it.
// Reading resolves it through this list and writing turns it back, so a field added here is
// handled in both directions.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeProfesseur, Civilite), SectionCivilites},
};

// Before a copy's assignments are read, the owner's assignments lose what lies in open
// periods: the copy brings it back, closed periods stay as the school has them.
void RetirerDevoirsPeriodesOuvertesDuProprietaire() {
  // Works on the teacher ProfesseurCourant designates, so that variable must be set before the
  // call. The assignments are listed first and removed afterwards, which keeps the walk from
  // running over records being deleted. When the teacher is not found the list stays empty.
  if (TableDevoirs == nullptr) return;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  TypeTableauIndices devoirs;
  if (StatutTable == StatutTrouve) ParcourirDevoirsDuProfesseur(NoterDevoirCourant, &devoirs);
  std::vector<uint32_t> numeros;
  for (uint32_t k = 1; k <= devoirs.Nombre; ++k) numeros.push_back(devoirs[k]);
  RetirerDevoirsPeriodesOuvertes(numeros);
}

}  // namespace

// Prepares a blank record that is extracted from the start. The password block is filled by
// CoderMotDePasse, since it holds a coded form even when the password is empty.
void ViderProfesseur(TypeProfesseur& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeProfesseur));
  Enregistrement.Extrait = 1;
  CoderMotDePasse(MotDePasseVide, Enregistrement.MotDePasse);
}

void DetruireTableProfesseurs() { DetruireTableEntite(TableProfesseurs); }

// The index numbers are used as literals throughout: 2 orders by name then first name, 3 by
// extraction flag, name and first name. The inverted comparison puts flag 1 before flag 0, and
// NombreProfesseursExtraits gets its count from that order.
void CreerTableProfesseurs() {
  CreerTableEntite(TableProfesseurs, 3);
  auto* t = TableProfesseurs;
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 2, &t->Prenom, sizeof t->Prenom, ComparaisonString);
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Extrait, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 3, 3, &t->Prenom, sizeof t->Prenom, ComparaisonString);
}

void EmpilerPositionProfesseurs() { EmpilerPositionEntite(TableProfesseurs, PileProfesseurs); }

void DepilerPositionProfesseurs() { DepilerPositionEntite(TableProfesseurs, PileProfesseurs); }

uint32_t NombreProfesseurs() { return NombreEntite(TableProfesseurs); }

int64_t TailleProfesseurs(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeProfesseur)); }

namespace {

// A teacher of a copy being merged: matched by identifier, then by name and first name. Only
// the copy's owner is ever added, and he alone brings his password and copy generation.
void FusionnerProfesseur(const TypeProfesseur& r) {
  // Leaves the copy's identifier paired with the base's one, so that later references can be
  // translated. A teacher who is not the owner never changes the base, whether he is found or not.
  EditionBase edition;
  const uint32_t ancien = r.Identifiant;
  const bool proprietaire = ancien == IdentifiantProprietaire;
  bool trouve = ChercherParIdentifiant(TableProfesseurs, ancien) == StatutTrouve;
  if (!trouve) {
    // The identifier is unknown here, so the buffer is cleared and turned into a key for index 2.
    // A teacher numbered 7 in the copy can thus be matched to the same name numbered 12 in the
    // base.
    std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
    TableProfesseurs->Nom = r.Nom;
    TableProfesseurs->Prenom = r.Prenom;
    ChercherCle(TableProfesseurs, 2);
    trouve = StatutTable == StatutTrouve;
  }
  if (trouve) {
    // With the owner 7 matched to 12, IdentifiantProprietaire becomes 12, which
    // LireTableProfesseurs searches for afterwards. The larger generation is kept: 5 in the base
    // and 3 in the copy give 5.
    if (proprietaire) {
      IdentifiantProprietaire = TableProfesseurs->Identifiant;
      TableProfesseurs->MotDePasse = r.MotDePasse;
      TableProfesseurs->Generation = std::max(TableProfesseurs->Generation, r.Generation);
      ModifierEnregistrement(TableProfesseurs);
      edition.Valider();
    }
    AjouterCorrespondance(SectionProfesseurs, ancien, TableProfesseurs->Identifiant);
  } else if (proprietaire) {
    *TableProfesseurs = r;
    // AjouterProfesseur replaces the identifier with the next one of this base, so the pairing and
    // IdentifiantProprietaire are taken from the buffer after the call. A refused insertion
    // registers no pairing.
    if (AjouterProfesseur()) {
      AjouterCorrespondance(SectionProfesseurs, ancien, TableProfesseurs->Identifiant);
      IdentifiantProprietaire = TableProfesseurs->Identifiant;
    }
  } else {
    // Pairing with 0 records that this identifier was met in the copy but leads to no teacher
    // here.
    AjouterCorrespondance(SectionProfesseurs, ancien, 0);
  }
}

}  // namespace

void LireTableProfesseurs(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The count includes the reserved record: 2 means a single real teacher, 3 is the first count
  // with two of them.
  BaseMonoProfesseur = n < 3;
  // Saved before the loop because FusionnerProfesseur may replace IdentifiantProprietaire with the
  // base's own identifier, while the check after the loop needs the one used in the copy.
  const uint32_t proprietaireLu = IdentifiantProprietaire;
  if (Contexte.Fusion) {
    // The announced count is checked against the record size before the loop relies on it.
    VerifierNombreEnregistrements(Flux, n, sizeof(TypeProfesseur));
    for (int32_t i = 0; i < n; ++i) {
      TypeProfesseur r;
      LireEnregistrementBrut(Flux, r);
      VerifierChaines(r, std::span<const ChampChaine>(Chaines));
      ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
      FusionnerProfesseur(r);
      VerifierLecture();
    }
    // A copy that does not hold its owner cannot say whose work it brings.
    uint32_t proprietaire = proprietaireLu;
    if (!TraduireIdentifiant(proprietaire, SectionProfesseurs) || proprietaire == 0)
      throw EReadVekError("Propriétaire absent de la copie");
  } else {
    // A plain load: the first callback resolves the title of each record, the second sees the
    // record once it is in the table and can therefore ask for its number.
    LireTableEntite(
        Flux, n, Contexte, TableProfesseurs, SectionProfesseurs, sizeof(TypeProfesseur), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
        LireEnregistrementBrut<TypeProfesseur>,
        [&](TypeProfesseur& r) {
          ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
          return true;
        },
        [&](const TypeProfesseur& r) {
          // The header gave the owner's identifier; from now on he is designated by his record number.
          if (EstCopieProfesseur && r.Identifiant == IdentifiantProprietaire)
            ProfesseurCourant = NumeroEnregistrement(TableProfesseurs);
        });
    // The owner named by the header must be one of the base's teachers: his identifier is no
    // record number.
    if (EstCopieProfesseur && proprietaireLu != 0) {
      bool present;
      {
        GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
        present = ChercherParIdentifiant(TableProfesseurs, proprietaireLu) == StatutTrouve;
      }
      if (!present) throw EReadVekError("Propriétaire absent de la base");
    }
  }
  if (Contexte.Fusion && IdentifiantProprietaire != 0) {
    // Merging a copy: the owner is the open base's teacher that now carries the owner's identifier.
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    // ProfesseurCourant is a record number, not an identifier, so the owner has to be looked up to
    // obtain it.
    if (ChercherParIdentifiant(TableProfesseurs, IdentifiantProprietaire) == StatutTrouve)
      ProfesseurCourant = NumeroEnregistrement(TableProfesseurs);
  }
  // Comes last because it needs the ProfesseurCourant set just above. With 0 there is no owner
  // whose assignments could be withdrawn.
  if (Contexte.Fusion && ProfesseurCourant != 0) RetirerDevoirsPeriodesOuvertesDuProprietaire();
}

// Record numbers mean nothing outside the open base, so references are written as identifiers. The
// copy rules need both a list of identifiers and ModeCopieProfesseur; an export with a list alone
// keeps the flags and the password of record 1.
void EcrireTableProfesseurs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableProfesseurs, PileProfesseurs, [copie](TFluxEcriture& F, TypeProfesseur& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    // Every teacher in a copy starts out extracted, whatever the filter was in the base it came
    // from.
    if (copie) r.Extrait = 1;
    // The reserved record of a copy does not carry the establishment's password.
    if (copie && r.Identifiant == 1) CoderMotDePasse(MotDePasseVide, r.MotDePasse);
    F.Ecrire(&r, sizeof r);
  });
}

// A record number, with 0 for no teacher. DroitsChefEtablissement reads 0 as the head of the
// establishment, unless EntreeEnseignant is set.
uint32_t ProfesseurCourant = 0;
bool EstProfesseurPrincipal = false;
bool BaseMonoProfesseur = false;

// Describes the record now in the buffer and does not move in the teachers' table. With both
// options, title "M.", name "Durand" and first name "Paul" give "M. Durand Paul". A title that is
// not found or is empty is left out together with its space.
void LibelleProfesseur(bool AvecCivilite, bool AvecPrenom, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  TypeProfesseur p = *TableProfesseurs;
  if (AvecCivilite && p.Civilite != 0 && TableCivilites != nullptr) {
    GardePosition gardeCivilites(EmpilerPositionCivilites, DepilerPositionCivilites);
    AllerAEnregistrement(TableCivilites, p.Civilite);
    if (StatutTable > 0 && TableCivilites->Libelle.Longueur > 0)
      Texte = (TableCivilites->Libelle.EnQString() + u' ').left(21);
  }
  Texte += p.Nom.EnQString();
  if (AvecPrenom) Texte += u' ' + p.Prenom.EnQString();
}

// Reaches the record, lets LibelleProfesseur build the text, then the guard puts the caller's
// record back. An unknown number leaves the text empty.
void LibelleProfesseurParId(uint32_t Enregistrement, bool AvecCivilite, bool AvecPrenom, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, Enregistrement);
  if (StatutTable > 0) LibelleProfesseur(AvecCivilite, AvecPrenom, Texte);
}

// Builds a file name from the current teacher's name, cut to 8 characters in short form or 16
// otherwise, and adds a distinguishing part only when another teacher has the same cut name. It
// needs a current record; without one the text is empty.
void NomFichierProfesseur(bool FormeCourte, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr || NumeroEnregistrement(TableProfesseurs) == 0) return;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  const TypeProfesseur professeur = *TableProfesseurs;
  const qsizetype longueur = FormeCourte ? 8 : 16;
  const QString prenom = professeur.Prenom.EnQString();
  const QString suffixe = FormeCourte ? prenom.left(1) : prenom;
  QString nom = professeur.Nom.EnQString().left(longueur);
  const qsizetype n = nom.size();

  // The position is taken before the buffer is overwritten with the search key. The cut name with
  // an empty first name leads to the first namesake, at q; with p = 12 and q = 11 the rank is 2.
  const uint32_t p = PositionDansIndex(TableProfesseurs, 2);
  std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
  TableProfesseurs->Nom.Affecter(nom);
  const uint32_t q = ChercherCle(TableProfesseurs, 2);
  const uint32_t rang = p >= q ? p - q + 1 : 1;
  // The namesakes follow one another in index 2 from q; every one of them is compared, not
  // only the first, so that two of them never get the same name.
  bool homonyme = false;
  bool memeInitiale = false;
  for (uint32_t position = q; position != 0; ++position) {
    AllerAPosition(TableProfesseurs, 2, position);
    if (StatutTable <= 0 || NumeroEnregistrement(TableProfesseurs) == 0) break;
    // Case is ignored, and the first different name ends the loop because index 2 is sorted by
    // name.
    if (TableProfesseurs->Nom.EnQString().left(longueur).toUpper() != nom.toUpper()) break;
    if (position == p) continue;
    homonyme = true;
    const QString autrePrenom = TableProfesseurs->Prenom.EnQString();
    if (!autrePrenom.isEmpty() && autrePrenom.left(1).toUpper() == suffixe.toUpper()) memeInitiale = true;
  }
  if (homonyme) {
    // The short form stays within 8 characters. Paul Durand beside Marie Durand gives "Durand_P";
    // beside Pierre Durand the initials clash, so the rank replaces the end, as in "Duran2".
    // Bernard, with 7 letters, becomes "Bernar_P", and Lefebvre, with 8, becomes "Lefebv_P".
    if (FormeCourte) {
      if (suffixe.isEmpty() || memeInitiale) {
        const QString d = QString::number(rang);
        nom = nom.left(std::max<qsizetype>(0, n - d.size())) + d;
      } else if (n < 7) {
        nom += u'_' + suffixe;
      } else if (n == 7) {
        nom = nom.left(6) + u'_' + suffixe;
      } else {
        nom = nom.left(n - 2) + u'_' + suffixe;
      }
    } else {
      nom += u' ' + prenom;
    }
  }
  // Done after the suffix is added, since the first name can bring such characters too: "J.P"
  // becomes "J P".
  for (QChar& c : nom)
    if (QStringLiteral("./:<>?\\|").contains(c)) c = u' ';
  Texte = nom;
}

bool EstProfesseurPrincipalDUneClasse(uint32_t Enregistrement) {
  // 0 is refused at once: it stands for no teacher, and the comparison below would match it with a
  // class that has no main teacher.
  if (TableClasses == nullptr || Enregistrement == 0) return false;
  bool trouve = false;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0 && !trouve) {
    trouve = TableClasses->ProfesseurPrincipal == Enregistrement;
    EnregistrementSuivant(TableClasses, 0);
  }
  return trouve;
}

bool DroitsChefEtablissement() { return ProfesseurCourant == 0 && !EntreeEnseignant; }

bool SupprimerMotsDePasseProfesseurs() {
  // Valider is reached only after the user has agreed and the records have been rewritten; each
  // earlier return leaves the edition unconfirmed.
  EditionBase edition;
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
  {
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    for (uint32_t n : selection) {
      AllerAEnregistrement(TableProfesseurs, n);
      // A record that can no longer be reached is passed over, and the others are still handled.
      if (StatutTable <= 0) continue;
      CoderMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse);
      ModifierEnregistrement(TableProfesseurs);
    }
  }
  edition.Valider();
  return true;
}

bool ProfesseurEstProfPrincipal(uint32_t Enregistrement) { return EstProfesseurPrincipalDUneClasse(Enregistrement); }

bool EstProfPrincipalDeLaClasse(uint32_t Professeur, uint32_t Classe) {
  if (TableClasses == nullptr || Professeur == 0 || Classe == 0) return false;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  const bool oui = StatutTable == StatutTrouve && TableClasses->ProfesseurPrincipal == Professeur;
  return oui;
}

// Goes from the pupil to the class in entry 1 of Annees, then asks about that class. The pupils'
// guard ends before the second search, and it also restores the position on the early return.
bool EstProfPrincipalDeLEleve(uint32_t Professeur, uint32_t Eleve) {
  if (TableEleves == nullptr || Professeur == 0 || Eleve == 0) return false;
  uint32_t classe = 0;
  {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, Eleve);
    if (StatutTable != StatutTrouve) return false;
    classe = TableEleves->Annees[1].Classe;
  }
  return EstProfPrincipalDeLaClasse(Professeur, classe);
}

bool GraphesModeEtablissement = true;

// Returns to the state with no teacher at work, in which DroitsChefEtablissement depends on
// EntreeEnseignant alone.
void InitialiserProfesseurCourant() {
  ProfesseurCourant = 0;
  EstProfesseurPrincipal = false;
  GraphesModeEtablissement = true;
}

// Adds a record with empty names. With the counter at 0 it receives identifier 1, the reserved one
// that EcrireTableProfesseurs and ChercherProfesseurParNom treat apart.
void AjouterProfesseurParDefaut() {
  if (TableProfesseurs == nullptr) return;
  // The password is the establishment's: no need to code the empty one first.
  std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
  TableProfesseurs->Extrait = 1;
  TableProfesseurs->Identifiant = static_cast<uint32_t>(++CompteurProfesseurs);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  AjouterEnregistrement(TableProfesseurs);
}

// The caller fills the buffer beforehand; the identifier and password found there are overwritten,
// the other fields are stored as they are. If the table refuses the record the counter goes back,
// for example from 13 to 12, so no identifier is used up.
bool AjouterProfesseur() {
  EditionBase edition;
  if (TableProfesseurs == nullptr) return false;
  TableProfesseurs->Identifiant = static_cast<uint32_t>(++CompteurProfesseurs);
  CoderMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse);
  AjouterEnregistrement(TableProfesseurs);
  if (StatutTable != StatutTrouve) {
    --CompteurProfesseurs;
    return false;
  }
  edition.Valider();
  return true;
}

// Made to be called for each record of a walk, with Donnees pointing to the title's record number.
// It returns false even after a change, because true would stop the walk at that teacher.
bool ChangerCiviliteProfesseur(void* Donnees) {
  if (TableProfesseurs == nullptr || NumeroEnregistrement(TableProfesseurs) == 0) return false;
  TableProfesseurs->Civilite = *static_cast<const uint32_t*>(Donnees);
  ModifierEnregistrement(TableProfesseurs);
  return false;
}

bool AjouterProfesseur(const TypeProfesseur& Enregistrement) {
  // The cast picks the overload without arguments; the bare name would be ambiguous here.
  return AjouterEntite(TableProfesseurs, Enregistrement, static_cast<bool (*)()>(AjouterProfesseur));
}

bool ChangerNomProfesseur(const QString& Nom) {
  return ChangerEntiteCourante(TableProfesseurs, [&Nom](TypeProfesseur& p) { p.Nom.Affecter(Nom); });
}

bool ChangerPrenomProfesseur(const QString& Prenom) {
  return ChangerEntiteCourante(TableProfesseurs, [&Prenom](TypeProfesseur& p) { p.Prenom.Affecter(Prenom); });
}

// Bloc must already be coded, as CoderMotDePasse produces it, since it is copied into the record
// unchanged.
bool ChangerMotDePasseProfesseur(const TypeMotDePasseCode& Bloc) {
  return ChangerEntiteCourante(TableProfesseurs, [&Bloc](TypeProfesseur& p) { p.MotDePasse = Bloc; });
}

// The result tells whether every record was changed, while the edition is confirmed as soon as one
// was. Of three records with one not found, two are changed and kept and the result is false. An
// empty selection returns true and confirms nothing.
bool ChangerCiviliteProfesseurs(const TypeTableauIndices& Selection, uint32_t Civilite) {
  EditionBase edition;
  if (TableProfesseurs == nullptr) return false;
  bool toutes = true, une = false;
  {
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      AllerAEnregistrement(TableProfesseurs, Selection[i]);
      if (StatutTable <= 0) {
        toutes = false;
        continue;
      }
      TableProfesseurs->Civilite = Civilite;
      ModifierEnregistrement(TableProfesseurs);
      if (StatutTable < 0)
        toutes = false;
      else
        une = true;
    }
  }
  if (une) edition.Valider();
  return toutes;
}

// Only services count as use. A main teacher without any service is reported as unused, and
// SupprimerProfesseur then clears him from his classes.
bool ProfesseurEstUtilise() { return TableServices != nullptr && ParcourirServicesDuProfesseur(RappelExistence, nullptr); }

bool ProfesseurNumeroEstUtilise(uint32_t Enregistrement) {
  if (TableProfesseurs == nullptr) return false;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, Enregistrement);
  const bool oui = StatutTable == StatutTrouve && ProfesseurEstUtilise();
  return oui;
}

// Removes what points to the teacher before the teacher himself: his services, then his place as
// main teacher, set to 0. In the other order those records would still hold the number of a
// deleted record.
void SupprimerProfesseur() {
  if (TableProfesseurs == nullptr) return;
  const uint32_t p = NumeroEnregistrement(TableProfesseurs);
  if (p == 0) return;
  if (TableServices != nullptr) ParcourirServicesDuProfesseur(SupprimerService, nullptr);
  if (TableClasses != nullptr) {
    uint32_t aucun = 0;
    // The walks may have moved the buffer, so the saved number p is used to return to the teacher
    // before each step that depends on him.
    AllerAEnregistrement(TableProfesseurs, p);
    ParcourirClassesDuProfPrincipal(ChangerProfPrincipalClasse, &aucun);
  }
  AllerAEnregistrement(TableProfesseurs, p);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableProfesseurs);
}

void SupprimerProfesseurNumero(uint32_t Enregistrement) {
  if (TableProfesseurs == nullptr) return;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerProfesseur();
}

bool SupprimerSelectionProfesseurs(TypeTableauIndices& Selection) {
  if (TableProfesseurs == nullptr) return false;
  TextesSuppressionSelection t;
  t.RefusUn = {"KalProfPasSupprimeCarUtilise", QStringLiteral("Ce professeur étant utilisé, il ne peut être supprimé !")};
  t.RefusPlusieurs = {"KalProfPasSupprimesCarUtilises",
                      QStringLiteral("Ces professeurs étant utilisés, ils ne peuvent être supprimés !")};
  t.Entite = {"KalProfProfesseur", QStringLiteral(" professeur")};
  t.NeSeraPas = {"KalProfNeSeraPasSupprime", QStringLiteral(" utilisé ne sera pas supprimé.")};
  t.NeSerontPas = {"KalProfNeSerontPasSupprimes", QStringLiteral("s utilisés ne seront pas supprimés.")};
  t.LeReste = {"KalProfVoulezVousSupprimerLeReste", QStringLiteral("Voulez-vous supprimer le reste de la sélection ?")};
  t.Tout = {"KalProfVoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?")};
  // Both functions passed here take a record number and restore the position, so the shared
  // routine can test and delete each selected teacher without disturbing the current one.
  return SupprimerSelectionEntite(Selection, t, ProfesseurNumeroEstUtilise, SupprimerProfesseurNumero);
}

namespace {

// Positions index 3 at (extracted flag, empty names).
void ChercherExtraction(uint8_t Drapeau) {
  // Empty names sort ahead of real ones, so the search arrives at the head of the run having that
  // flag. The previous buffer content is lost.
  std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
  TableProfesseurs->Extrait = Drapeau;
  ChercherCle(TableProfesseurs, 3);
}

void ChangerExtractionDe(const std::vector<uint32_t>& Professeurs, uint8_t Drapeau) {
  EditionBase edition;
  if (TableProfesseurs == nullptr) return;
  {
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    for (uint32_t p : Professeurs) {
      // 0 is no record and 1 is the reserved one, whose flag must stay as it is for the counts in
      // index 3 to hold.
      if (p <= 1) continue;
      AllerAEnregistrement(TableProfesseurs, p);
      if (StatutTable != StatutTrouve || TableProfesseurs->Extrait == Drapeau) continue;
      TableProfesseurs->Extrait = Drapeau;
      ModifierEnregistrement(TableProfesseurs);
    }
  }
  edition.Valider();
}

}  // namespace

// Only teachers with the opposite flag need rewriting. Their run is contiguous in index 3, so the
// walk starts at its head and stops at the first other flag. The reserved record is left out
// through its empty names.
void ChangerExtractionProfesseurs(uint8_t Drapeau) {
  if (TableProfesseurs == nullptr) return;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  const uint8_t autre = Drapeau != 0 ? 0 : 1;
  ChercherExtraction(autre);
  // The rewrite moves a record in index 3: the records are noted first.
  std::vector<uint32_t> liste;
  while (StatutTable > 0 && TableProfesseurs->Extrait == autre) {
    if (TableProfesseurs->Nom.Longueur != 0 || TableProfesseurs->Prenom.Longueur != 0)
      liste.push_back(NumeroEnregistrement(TableProfesseurs));
    EnregistrementSuivant(TableProfesseurs, 3);
  }
  for (uint32_t p : liste) {
    AllerAEnregistrement(TableProfesseurs, p);
    TableProfesseurs->Extrait = Drapeau;
    ModifierEnregistrement(TableProfesseurs);
  }
}

void ToutExtraireProfesseurs() { ChangerExtractionProfesseurs(1); }

void ChangerExtractionSelectionProfesseurs(uint8_t Drapeau) { ChangerExtractionDe(ProfesseursSelectionnes(), Drapeau); }

// Clearing comes first; the other way round, it would also remove the flags just given to the
// selection.
void ExtraireSelectionProfesseurs() {
  ChangerExtractionProfesseurs(0);
  ChangerExtractionSelectionProfesseurs(1);
}

void EnleverSelectionProfesseurs() { ChangerExtractionSelectionProfesseurs(0); }

// Moves the current record on purpose, with no guard. n is an offset from the head of the run:
// among the extracted, offset 0 is the reserved record and 1 the first named teacher, whereas in
// the other run offset 0 is already a teacher.
void AllerProfesseur(uint8_t Drapeau, uint32_t n) {
  if (TableProfesseurs == nullptr) return;
  const uint32_t p = [&] {
    ChercherExtraction(Drapeau);
    return PositionDansIndex(TableProfesseurs, 3);
  }();
  AllerAPosition(TableProfesseurs, 3, p + n);
}

// Looks for the first extracted teacher whose name is at or after the text. With Bernard and
// Durand extracted, "C" leads to Durand. It leaves the buffer on the record reached and returns
// false if that is the reserved one.
bool ChercherProfesseurParNom(const QString& Texte) {
  if (TableProfesseurs == nullptr) return false;
  std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
  TableProfesseurs->Extrait = 1;
  TableProfesseurs->Nom.Affecter(Texte.left(16));
  ChercherCle(TableProfesseurs, 3);
  if (StatutTable <= 0) DernierEnregistrement(TableProfesseurs, 3);
  // Past the last extracted name the search falls on the first teacher not extracted. One step
  // back gives the last extracted one: with Martin not extracted, "Z" ends on Durand.
  if (StatutTable > 0 && TableProfesseurs->Extrait == 0) EnregistrementPrecedent(TableProfesseurs, 3);
  return StatutTable > 0 && TableProfesseurs->Identifiant > 1 && NumeroEnregistrement(TableProfesseurs) != 1;
}

// Counts without a walk, by locating the first teacher not extracted. With the reserved record and
// four extracted teachers ahead of him he is at position 6, and 6 - 2 = 4. If there is none, all
// records but the reserved one are extracted.
uint32_t NombreProfesseursExtraits() {
  if (TableProfesseurs == nullptr) return 0;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  const uint32_t p = ChercherCle([] {
    std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
    return TableProfesseurs;
  }(), 3);
  // Noted immediately, because StatutTable is shared and describes only the latest table
  // operation.
  const bool atteint = StatutTable > 0;
  const uint32_t nombre = NombreProfesseurs();
  if (atteint) return p >= 2 ? p - 2 : 0;
  return nombre > 0 ? nombre - 1 : 0;
}

// Obtains its count by reading each flag in record order, after stepping over the first record,
// and so does not depend on the order of index 3.
uint32_t CompterProfesseursExtraits() {
  if (TableProfesseurs == nullptr) return 0;
  uint32_t n = 0;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  PremierEnregistrement(TableProfesseurs, 0);
  if (StatutTable > 0) EnregistrementSuivant(TableProfesseurs, 0);
  while (StatutTable > 0) {
    if (TableProfesseurs->Extrait != 0) ++n;
    EnregistrementSuivant(TableProfesseurs, 0);
  }
  return n;
}

namespace {

bool NoterProfesseurDuService(void* Donnees) {
  // Reads the service the walk has made current. Returning false lets the walk go on to the next
  // one.
  if (TableServices->Professeur != 0) AjouterElement(TableServices->Professeur, *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

template <class FGarder>
bool ParcourirProfesseursSi(FonctionRappel Rappel, void* Donnees, uint32_t Index, FGarder&& Garder) {
  // Record numbers are gathered before any callback runs, so a callback may change an index key or
  // delete a teacher without upsetting the walk. Records gone in the meantime are skipped. The
  // result is true when a callback asked to stop.
  if (TableProfesseurs == nullptr) return false;
  std::vector<uint32_t> liste;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  PremierEnregistrement(TableProfesseurs, Index);
  while (StatutTable > 0) {
    if (Garder(*TableProfesseurs)) liste.push_back(NumeroEnregistrement(TableProfesseurs));
    EnregistrementSuivant(TableProfesseurs, Index);
  }
  bool resultat = false;
  for (uint32_t p : liste) {
    AllerAEnregistrement(TableProfesseurs, p);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

void ProfesseursDeLaClasse(uint32_t Classe, TypeTableauIndices& Professeurs) {
  // Emptied before the tests, so that an early return gives an empty set and not the caller's old
  // content.
  ViderEnsemble(Professeurs);
  if (TableClasses == nullptr || TableServices == nullptr || Classe == 0) return;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  if (StatutTable == StatutTrouve) ParcourirServicesDeLaClasse(NoterProfesseurDuService, &Professeurs, true);
}

bool ParcourirProfesseurs(FonctionRappel Rappel, void* Donnees) {
  // No filter is applied, so the callback is also given the reserved record.
  return ParcourirProfesseursSi(Rappel, Donnees, 0, [](const TypeProfesseur&) { return true; });
}

bool ParcourirProfesseursDeLaCivilite(FonctionRappel Rappel, void* Donnees) {
  if (TableCivilites == nullptr) return false;
  // The title is the current record of its own table. Its number is captured before the walk, and
  // 0 is refused because it would select the teachers without a title.
  const uint32_t c = NumeroEnregistrement(TableCivilites);
  if (c == 0) return false;
  return ParcourirProfesseursSi(Rappel, Donnees, 2, [c](const TypeProfesseur& p) {
    return p.Civilite == c && (p.Nom.Longueur != 0 || p.Prenom.Longueur != 0);
  });
}

// Selection holds class numbers when ListeRessourceCourante is 3 and group numbers otherwise. All
// flags are cleared first, so only the team found remains extracted. For a class, the main teacher
// is included even if he has no service there.
void ExtraireEquipePedagogique(const TypeTableauIndices& Selection) {
  if (TableProfesseurs == nullptr) return;
  ChangerExtractionProfesseurs(0);
  TypeTableauIndices equipe;
  const bool classes = ListeRessourceCourante == 3;
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    if (classes) {
      if (TableClasses == nullptr) continue;
      GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, Selection[i]);
      if (StatutTable == StatutTrouve) {
        if (TableClasses->ProfesseurPrincipal != 0) AjouterElement(TableClasses->ProfesseurPrincipal, equipe);
        if (TableServices != nullptr) ParcourirServicesDeLaClasse(NoterProfesseurDuService, &equipe, true);
      }
    } else {
      if (TableGroupes == nullptr || TableServices == nullptr) continue;
      GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
      AllerAEnregistrement(TableGroupes, Selection[i]);
      if (StatutTable == StatutTrouve) ParcourirServicesDuGroupe(NoterProfesseurDuService, &equipe);
    }
  }
  ChangerExtractionDe(std::vector<uint32_t>(equipe.Elements.begin(), equipe.Elements.begin() + equipe.Nombre), 1);
}

namespace {

struct DonneesMetaMatieres {
  const TypeTableauIndices* MetaMatieres;
  bool Trouve = false;
};

bool ServiceDesMetaMatieres(void* Donnees) {
  auto& d = *static_cast<DonneesMetaMatieres*>(Donnees);
  // Returning Trouve stops the walk at the first suitable service, so a later one cannot reset the
  // flag to false.
  d.Trouve = TableServices->EstService != 0 && ContientElement(MetaMatiereDuService(), *d.MetaMatieres);
  return d.Trouve;
}

}  // namespace

// Sets each teacher's flag again from his services, so those without a suitable one lose it.
// Without a services table all of them do.
void ExtraireProfesseursDesMetaMatieres(const TypeTableauIndices& MetaMatieres) {
  if (TableProfesseurs == nullptr) return;
  {
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    std::vector<uint32_t> liste;
    PremierEnregistrement(TableProfesseurs, 1);
    // Steps over the first entry of index 1, the reserved record.
    if (StatutTable > 0) EnregistrementSuivant(TableProfesseurs, 1);
    while (StatutTable > 0) {
      liste.push_back(NumeroEnregistrement(TableProfesseurs));
      EnregistrementSuivant(TableProfesseurs, 1);
    }
    for (uint32_t p : liste) {
      AllerAEnregistrement(TableProfesseurs, p);
      if (StatutTable != StatutTrouve) continue;
      DonneesMetaMatieres d{&MetaMatieres};
      if (TableServices != nullptr) ParcourirServicesDuProfesseur(ServiceDesMetaMatieres, &d);
      // The callback and the walk over services may have moved the buffer, so the teacher is
      // reached again before his flag is written.
      AllerAEnregistrement(TableProfesseurs, p);
      TableProfesseurs->Extrait = d.Trouve ? 1 : 0;
      ModifierEnregistrement(TableProfesseurs);
    }
  }
  // Placed after the block so that the list is refreshed once the guard has restored the position.
  RafraichirListeProfesseurs();
}
