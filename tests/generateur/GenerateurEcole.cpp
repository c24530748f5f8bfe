#include "GenerateurEcole.h"

#include "KalAppreciation.h"
#include "KalCivilite.h"
#include "KalResponsable.h"

#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationPeriodeService.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalTables.h"

#include "TableInd.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <tuple>

namespace {

// A small linear congruential generator: the same school on every platform.
class Hasard {
 public:
  explicit Hasard(uint32_t Graine) : Etat(Graine * 2654435761u + 12345u) {}
  uint32_t Suivant() {
    Etat = Etat * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(Etat >> 33);
  }
  uint32_t Entre(uint32_t n) { return Suivant() % n; }

 private:
  uint64_t Etat;
};

// The record number of the buffer just added, 0 when the addition was refused.
template <class T>
uint32_t Ajoute(bool Reussi, T* Table) {
  return Reussi ? NumeroEnregistrement(Table) : 0;
}

struct Matiere {
  const char* Code;
  const char* Libelle;
  uint32_t Meta;  // index into the equivalences
};

constexpr const char* NomsMetas[] = {"Lettres", "Sciences", "Langues", "Humanités", "Arts", "Sport"};
constexpr const char* NomsMetasLongs[] = {"Lettres modernes", "Physique-Chimie", "Langues vivantes",
                                          "Histoire-Géographie", "Arts plastiques", "Éducation physique"};
// Longer labels of some subjects, by index, with long names.
constexpr const char* LibellesLongs[12] = {nullptr, nullptr, nullptr, nullptr, "Histoire-Géographie", "Physique-Chimie",
                                           "Sciences de la vie", nullptr, nullptr, nullptr, nullptr, "Éducation physique"};
constexpr Matiere Matieres[12] = {
    {"FRA", "Français", 0},     {"MAT", "Mathématiques", 1}, {"ANG", "Anglais", 2}, {"ESP", "Espagnol", 2},
    {"HG", "Histoire-Géo", 3},  {"PHY", "Physique", 1},      {"SVT", "SVT", 1},     {"SES", "SES", 3},
    {"PHI", "Philosophie", 0},  {"ART", "Arts plastiques", 4}, {"LAT", "Latin", 0}, {"EPS", "EPS", 5},
};
constexpr uint32_t ServiceAvecSousServices = 0;  // Français: written and oral parts
constexpr uint32_t ServiceFacultatifIndice = 10;  // Latin
constexpr uint32_t ServiceDeGroupe = 3;            // Espagnol: one group for each pair of classes
constexpr uint16_t Coefficients[3] = {50, 256, 512};  // 0.50, 1.00, 2.00
constexpr uint32_t ElevesParClasse = 25;
constexpr uint32_t ProfesseursGeneres = 40;

// About 3.5 % special grades (absent, exempt, not graded); the rest from 0.00 to 20.00.
int16_t NoteAuHasard(Hasard& h, uint32_t& Speciales) {
  if (h.Entre(1000) < 35) {
    ++Speciales;
    return static_cast<int16_t>(-3 - static_cast<int32_t>(h.Entre(3)));
  }
  const uint32_t centiemes = 400 + h.Entre(1601);  // 4.00 to 20.00, with a spread
  return static_cast<int16_t>(((centiemes / 100) << 8) | (centiemes % 100));
}

// Grades of an assignment for a group of students, typed at the assignment's date.
struct Saisie {
  TypeDate Date;
  uint32_t Devoir;
  std::vector<uint32_t> Eleves;
};

struct Contexte {
  Hasard H;
  EcoleGeneree Ecole;
  std::vector<uint32_t> Professeurs, Metas, MatieresCrees, Niveaux;
  uint32_t Ecrit = 0, Oral = 0;  // sub-subjects of Français
  TypeDate Debut = 45537;        // 2 September 2024
  bool Differer = false;         // grades kept in Saisies, typed at the end
  std::vector<Saisie> Saisies = {};
};

uint32_t CreerService(Contexte& c, uint32_t Indice, uint32_t Classe, uint32_t Groupe, uint32_t Numero) {
  ViderService(*TableServices);
  TableServices->Matiere = c.MatieresCrees[Indice];
  TableServices->Professeur = c.Professeurs[(Numero * 7 + Indice) % ProfesseursGeneres];
  TableServices->Coefficient = static_cast<int16_t>(Indice % 3 == 0 ? 512 : 256);
  TableServices->Visible = 1;
  if (!AjouterService(Classe, Groupe)) return 0;
  const uint32_t s = NumeroEnregistrement(TableServices);
  if (Indice == ServiceFacultatifIndice) {
    uint8_t oui = 1;
    ChangerFacultatifService(&oui);
  }
  // Weights of the extremes and rounding, the same in every trimester.
  AllerAEnregistrement(TableServices, s);
  int16_t haute = static_cast<int16_t>(c.H.Entre(4) == 0 ? 512 : 256);
  int16_t basse = static_cast<int16_t>(c.H.Entre(4) == 0 ? 50 : 256);
  uint8_t arrondi = static_cast<uint8_t>(c.H.Entre(4));
  uint8_t bonus = 1;
  FixerCoefficientNoteHaute(&haute);
  FixerCoefficientNoteBasse(&basse);
  FixerArrondiService(&arrondi);
  FixerBonusMalusService(&bonus);
  return s;
}

// The class-level records that receive a service's assignments: the service itself, its
// sub-services, or the per-class parts of a group service.
std::vector<uint32_t> Destinataires(uint32_t Service) {
  std::vector<uint32_t> l;
  AllerAEnregistrement(TableServices, Service);
  if (TableServices->Classe == 0) {
    ParcourirPartiesDeClasse(
        [](void* d) {
          static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableServices));
          return false;
        },
        &l);
  } else {
    l.push_back(Service);
  }
  return l;
}

uint32_t ClasseDuService(uint32_t Service) {
  AllerAEnregistrement(TableServices, Service);
  return TableServices->Classe;
}

void Noter(Contexte& c, uint32_t Devoir, const std::vector<uint32_t>& Eleves) {
  for (uint32_t e : Eleves) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = NoteAuHasard(c.H, c.Ecole.NombreNotesSpeciales);
    TableNotesDEleve->Eleve = e;
    TableNotesDEleve->Devoir = Devoir;
    if (AjouterNoteDEleve()) ++c.Ecole.NombreNotes;
  }
  CalculerStatistiquesDevoirNumero(Devoir);
}

// Six assignments per trimester, linked to each record given (one per class).
void CreerDevoirs(Contexte& c, const std::vector<uint32_t>& Cibles, uint32_t Premier, uint32_t Nombre,
                  const std::vector<std::vector<uint32_t>>& ElevesParCible, bool Optionnels) {
  for (uint32_t t = 0; t < 3; ++t) {
    for (uint32_t k = 0; k < Nombre; ++k) {
      std::vector<PaireServicePeriode> liens;
      for (uint32_t cible : Cibles) liens.push_back({cible, c.Ecole.Trimestres[t]});
      ViderDevoir(*TableDevoirs);
      TableDevoirs->Date = c.Debut + t * 91 + (Premier + k) * 12 + 5;
      TableDevoirs->Coefficient = Coefficients[c.H.Entre(3)];
      TableDevoirs->Optionnel = Optionnels && k == Nombre - 1 ? 1 : 0;
      TableDevoirs->Texte = "DS" + std::to_string(t * 6 + Premier + k + 1);
      if (!CreerDevoir(Cibles.front(), std::span<const PaireServicePeriode>(liens))) continue;
      const uint32_t d = NumeroEnregistrement(TableDevoirs);
      for (const auto& eleves : ElevesParCible) {
        if (c.Differer)
          c.Saisies.push_back({TableDevoirs->Date, d, eleves});
        else
          Noter(c, d, eleves);
      }
    }
  }
}

void Bonifier(Contexte& c, const std::vector<uint32_t>& Eleves, uint32_t Service) {
  // A few bonuses and maluses in the first trimester.
  for (uint32_t e : Eleves) {
    if (c.H.Entre(20) != 0) continue;
    AllerAEnregistrement(TableEleves, e);
    AllerAEnregistrement(TableServices, Service);
    int16_t v = static_cast<int16_t>(256 + c.H.Entre(2) * 50);
    if (c.H.Entre(2) == 0) v = static_cast<int16_t>(static_cast<uint16_t>(v) | 0x8000);
    ChangerBonusMalusEleve(v, c.Ecole.Trimestres[0]);
  }
}

uint32_t CiviliteNommee(const QString& Libelle) {
  for (PremierEnregistrement(TableCivilites, 1); StatutTable > 0; EnregistrementSuivant(TableCivilites, 1))
    if (TableCivilites->Libelle.EnQString() == Libelle) return NumeroEnregistrement(TableCivilites);
  return 0;
}

void AjouterResponsablesEtAppreciations(const EcoleGeneree& Ecole, uint32_t Trimestre) {
  const uint32_t monsieur = CiviliteNommee(QStringLiteral("M.")), madame = CiviliteNommee(QStringLiteral("Mme"));
  const QString texte = QStringLiteral(
      "Un trimestre sérieux, des résultats réguliers. Il faut maintenant approfondir l'oral et "
      "soigner la présentation des copies pour progresser encore.");
  uint32_t n = 0;
  for (const ClasseGeneree& g : Ecole.Classes) {
    for (uint32_t e : g.Eleves) {
      ViderResponsable(*TableResponsables);
      for (int k = 0; k < 2; ++k) {
        TypePartieResponsable& p = TableResponsables->Parties[k];
        p.Nom = "Famille" + std::to_string(e);
        p.Prenoms = k == 0 ? "Pierre" : "Marie";
        p.Adresse1 = std::to_string(e % 90 + 1) + " rue du Port";
        p.CodePostal = "29000";
        p.Ville = "Quimper";
        p.Civilite = k == 0 ? monsieur : madame;
        p.Destinataire = (n % 3 == 0 || (n % 3 == 1 && k == 0)) ? 1 : 0;
      }
      ++n;
      if (!AjouterResponsable()) continue;
      const uint32_t r = NumeroEnregistrement(TableResponsables);
      AllerAEnregistrement(TableEleves, e);
      TableEleves->Responsable = r;
      ModifierEnregistrement(TableEleves);
      for (uint32_t s : g.Services)
        for (uint32_t k = 1; k <= 3; ++k) AjouterAppreciation(e, s, k, Trimestre, texte);
      for (uint32_t k = 1; k <= 6; ++k) AjouterAppreciation(e, 0, k, Trimestre, texte);
    }
  }
}

}  // namespace

EcoleGeneree GenererEcole(const ParametresEcole& Parametres) {
  Contexte c{Hasard(Parametres.Graine), {}, {}, {}, {}, {}};
  c.Differer = Parametres.NotesDansLOrdreDeSaisie;
  CreerToutesTables();
  AjouterDonneesParDefaut();
  const uint32_t nombreClasses = std::max<uint32_t>(1, (Parametres.NombreEleves + ElevesParClasse - 1) / ElevesParClasse);
  const int32_t periodeCourante = PeriodeCourante;
  PeriodeCourante = 1;

  for (uint32_t t = 0; t < 3; ++t) c.Ecole.Trimestres.push_back(t + 1);
  // The school year and the ends of its trimesters and semesters.
  DebutAnneeScolaire = c.Debut;
  const TypeDate fins[5] = {c.Debut + 90, c.Debut + 181, c.Debut + 300, c.Debut + 150, c.Debut + 300};
  std::copy(std::begin(fins), std::end(fins), std::begin(FinsDePeriodes));
  // The classes' notation comes from the settings' default.
  const uint8_t notationParDefaut = TypeNotationParDefaut;
  TypeNotationParDefaut = 1;
  const bool parNiveau = Parametres.ClassesParNiveau;
  for (const char* nom : parNiveau ? std::vector<const char*>{"6e", "5e", "4e", "3e"}
                                   : std::vector<const char*>{"2nde", "1ere", "Tle"}) {
    ViderNiveau(*TableNiveaux);
    TableNiveaux->Nom = nom;
    c.Niveaux.push_back(Ajoute(AjouterNiveau(), TableNiveaux));
  }
  const uint32_t classesParNiveau = (nombreClasses + 3) / 4;
  for (uint32_t i = 0; i < ProfesseursGeneres; ++i) {
    std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
    TableProfesseurs->Nom = "Prof" + std::to_string(i + 1);
    TableProfesseurs->Prenom = "Camille";
    c.Professeurs.push_back(Ajoute(AjouterProfesseur(), TableProfesseurs));
  }
  for (const char* nom : Parametres.NomsLongs ? NomsMetasLongs : NomsMetas) {
    ViderMetaMatiere(*TableMetaMatieres);
    TableMetaMatieres->Nom.Affecter(QString::fromUtf8(nom));
    c.Metas.push_back(Ajoute(AjouterMetaMatiere(), TableMetaMatieres));
  }
  for (const Matiere& m : Matieres) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = m.Code;
    const char* libelle = Parametres.NomsLongs && LibellesLongs[&m - Matieres] != nullptr ? LibellesLongs[&m - Matieres] : m.Libelle;
    TableMatieres->Libelle.Affecter(QString::fromUtf8(libelle));
    TableMatieres->MetaMatiere = c.Metas[m.Meta];
    c.MatieresCrees.push_back(Ajoute(AjouterMatiere(TableMatieres->Couleur, false), TableMatieres));
  }
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Libelle.Affecter(QStringLiteral("Écrit"));
  if (AjouterSousMatiere(c.MatieresCrees[ServiceAvecSousServices])) c.Ecrit = NumeroEnregistrement(TableSousMatieres);
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Libelle = "Oral";
  if (AjouterSousMatiere(c.MatieresCrees[ServiceAvecSousServices])) c.Oral = NumeroEnregistrement(TableSousMatieres);

  // Classes and students first: a group service makes its per-class parts from its members' classes.
  for (uint32_t k = 0; k < nombreClasses; ++k) {
    ViderClasse(*TableClasses);
    if (parNiveau) {
      const uint32_t niveau = k / classesParNiveau, rang = k % classesParNiveau;
      TableClasses->Nom = std::to_string(6 - niveau) + (rang < 10 ? "-0" : "-") + std::to_string(rang);
      TableClasses->Niveau = c.Niveaux[niveau];
    } else {
      TableClasses->Nom = std::string("C").append(std::to_string(k + 1));
      TableClasses->Niveau = c.Niveaux[k % 3];
    }
    ClasseGeneree g;
    g.Classe = Ajoute(AjouterClasse(), TableClasses);
    for (uint32_t i = 0; i < ElevesParClasse; ++i) {
      ViderEleve(*TableEleves);
      TableEleves->Nom = "Eleve" + std::to_string(k * ElevesParClasse + i + 1);
      TableEleves->Prenoms = "Yann";
      if (Parametres.NomsLongs && i % 5 == 1) TableEleves->Nom.Affecter(QStringLiteral("Delacroix-Montmorin"));
      if (Parametres.NomsLongs && i % 5 == 2) TableEleves->Nom.Affecter(QString::fromUtf8("Le Goff de Kerguélen"));
      if (Parametres.NomsLongs && i % 5 == 3) TableEleves->Prenoms = std::string(25, 'W');
      g.Eleves.push_back(Ajoute(AjouterEleve(g.Classe), TableEleves));
    }
    c.Ecole.Classes.push_back(std::move(g));
  }

  for (uint32_t k = 0; k < nombreClasses; ++k) {
    ClasseGeneree& g = c.Ecole.Classes[k];
    for (uint32_t i = 0; i < 12; ++i) {
      const bool enGroupe = i == ServiceDeGroupe && k + 1 < nombreClasses;
      if (i == ServiceDeGroupe && k % 2 == 1) continue;  // made with the pair's group
      if (enGroupe && k % 2 == 0) {
        ClasseGeneree& h = c.Ecole.Classes[k + 1];
        ViderGroupe(*TableGroupes);
        TableGroupes->Nom = "ESP" + std::to_string(k / 2 + 1);
        const uint32_t groupe = Ajoute(AjouterGroupe(), TableGroupes);
        // The group's notation follows its students' classes.
        for (const ClasseGeneree* x : {&g, &h})
          for (uint32_t e : x->Eleves) AjouterRelationGroupeEleve(e, groupe);
        const uint32_t s = CreerService(c, i, 0, groupe, k);
        if (s == 0) continue;
        const std::vector<uint32_t> parties = Destinataires(s);
        std::vector<std::vector<uint32_t>> eleves;
        for (uint32_t p : parties) {
          const uint32_t classe = ClasseDuService(p);
          eleves.push_back(classe == g.Classe ? g.Eleves : h.Eleves);
          (classe == g.Classe ? g : h).Services.push_back(p);
        }
        CreerDevoirs(c, parties, 0, 6, eleves, false);
        for (uint32_t p : parties) Bonifier(c, ClasseDuService(p) == g.Classe ? g.Eleves : h.Eleves, p);
        continue;
      }
      const uint32_t s = CreerService(c, i, g.Classe, 0, k);
      if (s == 0) continue;
      g.Services.push_back(s);
      if (i == ServiceAvecSousServices) {
        for (auto [sm, coef, premier] : {std::tuple{c.Ecrit, int16_t{512}, 0u}, std::tuple{c.Oral, int16_t{256}, 3u}}) {
          if (!AjouterSousService(s, sm, coef, false, true)) continue;
          const uint32_t ss = NumeroEnregistrement(TableServices);
          CreerDevoirs(c, {ss}, premier, 3, {g.Eleves}, false);
        }
      } else {
        CreerDevoirs(c, {s}, 0, 6, {g.Eleves}, i == ServiceFacultatifIndice);
      }
      Bonifier(c, g.Eleves, s);
    }
    std::sort(g.Services.begin(), g.Services.end());
  }
  // A year of typing: each date's assignments in the order they were made, class after class.
  std::stable_sort(c.Saisies.begin(), c.Saisies.end(),
                   [](const Saisie& a, const Saisie& b) { return a.Date < b.Date; });
  for (const Saisie& s : c.Saisies) Noter(c, s.Devoir, s.Eleves);
  if (Parametres.AvecBulletins) AjouterResponsablesEtAppreciations(c.Ecole, c.Ecole.Trimestres[0]);
  PeriodeCourante = periodeCourante;
  TypeNotationParDefaut = notationParDefaut;
  return c.Ecole;
}

void SelectionnerTrimestre(const EcoleGeneree& Ecole, uint32_t Trimestre) {
  ModeSelectionPeriode = 2;
  TypeNotationCourant = 1;
  PeriodeChoisieParType[1] = static_cast<int32_t>(Trimestre + 2);
  PeriodeCourante = static_cast<int32_t>(Ecole.Trimestres[Trimestre]);
}

std::vector<TypeNoteDEleve> RemanierNotes() {
  std::vector<TypeNoteDEleve> retirees;
  for (uint32_t n = 2; n <= NumeroMaximalTable(TableNotesDEleve); n += 3) {
    AllerAEnregistrement(TableNotesDEleve, n);
    if (StatutTable != StatutTrouve) continue;
    retirees.push_back(*TableNotesDEleve);
    SupprimerEnregistrement(TableNotesDEleve);
  }
  for (auto r = retirees.rbegin(); r != retirees.rend(); ++r) {
    *TableNotesDEleve = *r;
    AjouterEnregistrement(TableNotesDEleve);
    if (StatutTable != StatutTrouve) return {};
  }
  return retirees;
}
