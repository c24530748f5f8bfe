#include "GenerateurEcole.h"

#include "KalAppreciation.h"
#include "KalCivilite.h"
#include "KalResponsable.h"

#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalAbsence.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalMotifDAbsence.h"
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
#include <map>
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

struct NomEleve {
  const char* Nom;
  const char* Prenoms;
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
// The second school's choir, a group service of its own subject.
constexpr Matiere Musique = {"MUS", "Éducation musicale", 4};
constexpr uint32_t IndiceMusique = 12;
constexpr uint32_t ServiceAvecSousServices = 0;  // Français: written and oral parts
constexpr uint32_t ServiceFacultatifIndice = 10;  // Latin
constexpr uint32_t ServiceDeGroupe = 3;            // Espagnol: one group for each pair of classes
constexpr uint16_t Coefficients[3] = {50, 256, 512};  // 0.50, 1.00, 2.00
constexpr uint32_t ElevesParClasse = 25;
constexpr uint32_t ProfesseursGeneres = 40;

// ---- The second school's names (UTF-8 here, Windows-1252 in the records) ----

constexpr const char* NomsClassesReelles[4] = {"2nde-Européenne1", "2nde-Européenne2", "2nde-Générale3", "2nde-Générale4"};

// Teachers: the first one (the choir's) fills both fields; two pairs share a family name.
constexpr NomEleve ProfesseursReels[ProfesseursGeneres] = {
    {"Lefèvre-Pontalis", "Marie-Christine"}, {"Le Bihan", "Yves"},       {"d'Estienne", "Jean-François"},
    {"Kerbrat", "Anne"},                     {"Nguyen", "Thi Mai"},      {"Da Costa", "João"},
    {"Saint-Exupéry", "Hélène"},             {"Le Floc'h", "Gaël"},      {"Morvan", "Françoise"},
    {"Ben Ahmed", "Karim"},                  {"Quéré", "Loïc"},          {"Guillou", "Anne-Marie"},
    {"Delaunay-Reix", "Bénédicte"},          {"Cadiou", "Hervé"},        {"Pellen", "Solenn"},
    {"Riou", "Jean-Pierre"},                 {"Tanguy", "Maïwenn"},      {"Jaouen", "Erwan"},
    {"Le Meur", "Céline"},                   {"Goasdoué", "Noël"},       {"Abgrall", "Véronique"},
    {"Coënt", "Raphaël"},                    {"Larvor", "Élodie"},       {"Pérès", "Joël"},
    {"Mével", "Annaïg"},                     {"Le Roux", "Stéphane"},    {"Bothorel", "Gwénola"},
    {"Créac'h", "Frédéric"},                 {"Hamon", "Agnès"},         {"L'Hour", "Jérémie"},
    {"Boëdec", "Léna"},                      {"Donnart", "René"},        {"Kervella", "Aurélie"},
    {"Pichon", "Grégoire"},                  {"Salaün", "Maëlle"},       {"Thépaut", "Cédric"},
    {"Martin", "Paul"},                      {"Martin", "Pauline"},      {"Le Bihan", "Yvonne"},
    {"Kerbrat", "Annick"}};

// The first class: five pairs that read alike over the first 20 characters of "NOM Prénom",
// then names that fill both fields, and a family name of the 0x80-0x9F range of Windows-1252.
constexpr NomEleve ElevesParticuliers[] = {
    {"DUPONT-MARTINEZ", "Jean-Christophe"},      {"DUPONT-MARTINEZ", "Jean-Charles"},
    {"d'Harcourt-Beaumont", "Pierre-Emmanuel"},  {"d'Harcourt-Beaumont", "Pierre-Edouard"},
    {"Delacroix-Montmorenc", "Yann"},            {"Delacroix-Montmorent", "Yann"},
    {"de La Tour du Pin", "Marie-Amélie"},       {"de La Tour du Pin", "Marie-Aude"},
    {"Le Goff de Kerguélen", "Anne-Sophie"},     {"Le Goff de Kerguélen", "Anne-Solène"},
    {"Lefèvre-Delacourtois", "Marie-Christine-Françoise"}, {"Lecœur", "Zoé"},
};
constexpr uint32_t PairesParticulieres = 5;
// The second class's cousins of the first class's pairs, in the same Spanish group.
constexpr NomEleve Cousins[] = {{"DUPONT-MARTINEZ", "Jean-Baptiste"}, {"d'Harcourt-Beaumont", "Pierre-Alexandre"}};
constexpr const char* FamillesReelles[] = {
    "Martin",    "Le Goff",   "N'Diaye",  "Nguyen",    "Bernard",      "Lefebvre", "Le Gall",  "Moreau",
    "Da Silva",  "Dubois",    "Kerouédan", "Lambert",  "Fontaine",     "Rousseau", "Benaïssa", "Guého",
    "Mercier",   "Le Borgne", "Boucher",  "Girard",    "Saint-Martin", "André",    "Roux-Lefèvre", "Chevalier",
    "Barbier",   "Ménard",    "Colin",    "Picard",    "Texier",       "Hervé"};
constexpr const char* PrenomsReels[] = {
    "Léa",    "Maël",     "Chloé",   "Noé",      "Anaïs",    "Gaëlle", "Hugo",   "Inès",  "Loïc",
    "Océane", "Théo",     "Zoé",     "Mathéo",   "Clémence", "Benoît", "Hélène", "Jérôme", "Maëlys",
    "Aurélien", "Soizic", "Yannick", "Ronan",    "Gwenaëlle", "Anne-Laure", "Jean-Noël"};

// The name of the i-th student of class k: the first class's and second class's particular
// ones first, then a family and a first name of the lists, no two students alike.
NomEleve NomEleveReel(uint32_t k, uint32_t i) {
  constexpr uint32_t nParticuliers = std::size(ElevesParticuliers), nCousins = std::size(Cousins);
  if (k == 0 && i < nParticuliers) return ElevesParticuliers[i];
  if (k == 1 && i < nCousins) return Cousins[i];
  // (j mod 30, (j + j / 30) mod 25) is one-to-one for the first 750 students.
  const uint32_t j = k * ElevesParClasse + i;
  constexpr uint32_t nf = std::size(FamillesReelles), np = std::size(PrenomsReels);
  return {FamillesReelles[j % nf], PrenomsReels[(j + j / nf) % np]};
}

// The birth date of the j-th student: in 2009, as a class of 2nde in 2024 is born, one in seven
// a year earlier; no two on the same day.
TypeDate DateNaissanceReelle(uint32_t j) {
  constexpr TypeDate PremierJanvier2009 = 39814;
  return PremierJanvier2009 + (j * 97) % 365 - (j % 7 == 3 ? 365 : 0);
}

// The third school's first class, two by two, with a birth date (yyyy-MM-dd) and a national
// number (a student's name, first names and birth date are his key: two alike differ in one);
// a third "MARTIN Léa" heads the second class's own names.
struct Sosie {
  const char* Nom;
  const char* Prenoms;
  const char* Naissance;
  const char* Ine;
};
constexpr Sosie SosiesPremiereClasse[] = {
    {"MARTIN", "Léa", "2010-03-12", ""},           {"MARTIN", "Léa", "2009-11-05", ""},
    {"Kerouédan", "Anaïs", "2010-01-20", "070809123AB"}, {"Kerouédan", "Anaïs Marie", "2010-01-20", "070809124AB"},
    {"Le Borgne", "Erwan", "2010-04-04", ""},       {"Le Borgne", "Erwan", "", ""},
    {"Vasconcelos-Ferreira", "Inês", "", ""},       {"Vasconcelos-Pereira", "Inês", "", ""},
    {"Ben Abdallah", "Yasmine", "", ""},            {"Ben Abdellah", "Yasmine", "", ""},
    {"Fontaine", "Marie Claire", "2010-05-02", ""}, {"Fontaine", "Marie Anne", "2010-09-17", ""},
};
constexpr Sosie SosieDeuxiemeClasse = {"MARTIN", "Léa", "2010-06-30", ""};

// Names the student in the buffer, the i-th of class k of the third school.
void NommerEleveHomonyme(uint32_t k, uint32_t i) {
  const bool sosie = (k == 0 && i < std::size(SosiesPremiereClasse)) || (k == 1 && i == 2);
  const Sosie s = !sosie ? Sosie{NomEleveReel(k, i).Nom, NomEleveReel(k, i).Prenoms, "", ""}
                  : k == 0 ? SosiesPremiereClasse[i] : SosieDeuxiemeClasse;
  TableEleves->Nom.Affecter(QString::fromUtf8(s.Nom));
  TableEleves->Prenoms.Affecter(QString::fromUtf8(s.Prenoms));
  TableEleves->NumeroNational.Affecter(QString::fromUtf8(s.Ine));
  const QDate naissance = QDate::fromString(QString::fromLatin1(s.Naissance), Qt::ISODate);
  TableEleves->DateNaissance = naissance.isValid() ? DateVersJours(naissance) : 0;
}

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
  uint32_t Cible;  // the class-level record of the assignment the students belong to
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

uint32_t CreerService(Contexte& c, uint32_t Indice, uint32_t Classe, uint32_t Groupe, uint32_t Numero,
                      uint32_t Professeur = 0) {
  ViderService(*TableServices);
  TableServices->Matiere = c.MatieresCrees[Indice];
  TableServices->Professeur = Professeur != 0 ? Professeur : c.Professeurs[(Numero * 7 + Indice) % ProfesseursGeneres];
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

// The assignment in the buffer made for each record given (one per class) in that trimester,
// and its grades given or kept for the end; 0 when refused.
uint32_t CreerDevoir(Contexte& c, const std::vector<uint32_t>& Cibles, uint32_t Trimestre,
                     const std::vector<std::vector<uint32_t>>& ElevesParCible) {
  std::vector<PaireServicePeriode> liens;
  for (uint32_t cible : Cibles) liens.push_back({cible, c.Ecole.Trimestres[Trimestre]});
  if (!CreerDevoir(Cibles.front(), std::span<const PaireServicePeriode>(liens))) return 0;
  const uint32_t d = NumeroEnregistrement(TableDevoirs);
  for (std::size_t i = 0; i < ElevesParCible.size(); ++i) {
    if (c.Differer)
      c.Saisies.push_back({TableDevoirs->Date, d, Cibles[i], ElevesParCible[i]});
    else
      Noter(c, d, ElevesParCible[i]);
  }
  return d;
}

// Six assignments per trimester, linked to each record given (one per class).
void CreerDevoirs(Contexte& c, const std::vector<uint32_t>& Cibles, uint32_t Premier, uint32_t Nombre,
                  const std::vector<std::vector<uint32_t>>& ElevesParCible, bool Optionnels) {
  for (uint32_t t = 0; t < 3; ++t) {
    for (uint32_t k = 0; k < Nombre; ++k) {
      ViderDevoir(*TableDevoirs);
      TableDevoirs->Date = c.Debut + t * 91 + (Premier + k) * 12 + 5;
      TableDevoirs->Coefficient = Coefficients[c.H.Entre(3)];
      TableDevoirs->Optionnel = Optionnels && k == Nombre - 1 ? 1 : 0;
      TableDevoirs->Texte = "DS" + std::to_string(t * 6 + Premier + k + 1);
      CreerDevoir(c, Cibles, t, ElevesParCible);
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

// The guardians of the second school bear the student's family name (the second one, for one
// student in four, another), compound first names and an address with accents.
void AjouterResponsablesEtAppreciations(const EcoleGeneree& Ecole, uint32_t Trimestre, bool Reels) {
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
        if (Reels) {
          AllerAEnregistrement(TableEleves, e);
          if (k == 1 && n % 4 == 0)
            p.Nom.Affecter(QString::fromUtf8("Le Hénaff-Quéméner"));
          else
            p.Nom = TableEleves->Nom;
          p.Prenoms.Affecter(QString::fromUtf8(k == 0 ? "Jean-Baptiste" : "Marie-Hélène"));
          p.Adresse1.Affecter(QString::number(e % 90 + 1) + QString::fromUtf8(" bis rue de l'Église"));
          p.CodePostal = "29250";
          p.Ville.Affecter(QString::fromUtf8("Saint-Pol-de-Léon"));
        } else {
          p.Nom = "Famille" + std::to_string(e);
          p.Prenoms = k == 0 ? "Pierre" : "Marie";
          p.Adresse1 = std::to_string(e % 90 + 1) + " rue du Port";
          p.CodePostal = "29000";
          p.Ville = "Quimper";
        }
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

// ---- The second school's untidy cases ----

// The choir ("Chœur"): three pairs and the full names of the first class, and five students of the fourth;
// its service goes to the teacher of the first class's first service, who teaches neither the
// third nor the fourth class. After its first assignment a student of the third class joins it,
// as in September: the model gives his class a part, and the next assignments include it.
void CreerChorale(Contexte& c) {
  EcoleGeneree& e = c.Ecole;
  CasDeLEcoleReelle& cas = e.Cas;
  if (e.Classes.size() < 4) return;
  ViderGroupe(*TableGroupes);
  TableGroupes->Nom.Affecter(QString::fromUtf8("Chœur"));
  cas.Groupe = Ajoute(AjouterGroupe(), TableGroupes);
  if (cas.Groupe == 0) return;
  std::map<uint32_t, std::vector<uint32_t>> membres;  // by class
  for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 5u, 10u}) membres[e.Classes[0].Classe].push_back(e.Classes[0].Eleves[i]);
  for (uint32_t i = 0; i < 5; ++i) membres[e.Classes[3].Classe].push_back(e.Classes[3].Eleves[i]);
  for (const auto& [classe, eleves] : membres)
    for (uint32_t x : eleves) AjouterRelationGroupeEleve(x, cas.Groupe);
  cas.ProfesseurDuGroupe = c.Professeurs[0];
  cas.ServiceDuGroupe = CreerService(c, IndiceMusique, 0, cas.Groupe, 0, cas.ProfesseurDuGroupe);
  if (cas.ServiceDuGroupe == 0) return;
  const auto devoir = [&](uint32_t Trimestre, TypeDate Date, const char* Texte) {
    const std::vector<uint32_t> parties = Destinataires(cas.ServiceDuGroupe);
    std::vector<std::vector<uint32_t>> eleves;
    for (uint32_t p : parties) eleves.push_back(membres[ClasseDuService(p)]);
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = Date;
    TableDevoirs->Coefficient = 256;
    TableDevoirs->Texte.Affecter(QString::fromUtf8(Texte));
    return CreerDevoir(c, parties, Trimestre, eleves);
  };
  cas.PremierDevoirDuGroupe = devoir(0, c.Debut + 10, "Récital1");
  cas.EleveTardif = e.Classes[2].Eleves[5];
  if (AjouterRelationGroupeEleve(cas.EleveTardif, cas.Groupe)) membres[e.Classes[2].Classe].push_back(cas.EleveTardif);
  devoir(0, c.Debut + 30, "Récital2");
  devoir(0, c.Debut + 65, "Récital3");
  for (uint32_t t = 1; t < 3; ++t) {
    devoir(t, c.Debut + t * 91 + 20, "Récital4");
    devoir(t, c.Debut + t * 91 + 50, "Récital5");
  }
}

// A student of the third class moves to the fourth in the middle of the first trimester, before
// any grade of his (a student with grades keeps his class): the model moves him, and a base
// keeps only his membership of the class he joined. His grades are the fourth class's from that
// date on, none of the third's.
void ChangerDeClasse(Contexte& c) {
  EcoleGeneree& e = c.Ecole;
  CasDeLEcoleReelle& cas = e.Cas;
  if (e.Classes.size() < 4 || !c.Differer) return;
  ClasseGeneree &quittee = e.Classes[2], &rejointe = e.Classes[3];
  const uint32_t eleve = quittee.Eleves[10];
  const TypeDate date = c.Debut + 45;
  if (!ChangerClasseEleve(eleve, rejointe.Classe, false)) return;
  for (Saisie& s : c.Saisies) {
    const uint32_t classe = ClasseDuService(s.Cible);
    if (classe == quittee.Classe) std::erase(s.Eleves, eleve);
    if (classe == rejointe.Classe && s.Date > date && std::find(s.Eleves.begin(), s.Eleves.end(), eleve) == s.Eleves.end())
      s.Eleves.push_back(eleve);
  }
  std::erase(quittee.Eleves, eleve);
  rejointe.Eleves.push_back(eleve);
  cas.EleveDeplace = eleve;
  cas.ClasseQuittee = quittee.Classe;
  cas.ClasseRejointe = rejointe.Classe;
  cas.DateDuChangement = date;
}

// A morning off sick for one student in six, and an appointment over two days for one in eleven.
void AjouterAbsences(const EcoleGeneree& Ecole, TypeDate Debut) {
  const auto motif = [](const char* Libelle) {
    ViderMotifDAbsence(*TableMotifsDAbsence);
    TableMotifsDAbsence->Libelle = Libelle;
    return Ajoute(AjouterMotifDAbsence(), TableMotifsDAbsence);
  };
  const uint32_t maladie = motif("Maladie"), rendezVous = motif("Rendez-vous");
  uint32_t n = 0;
  for (const ClasseGeneree& g : Ecole.Classes) {
    for (uint32_t e : g.Eleves) {
      AllerAEnregistrement(TableEleves, e);
      if (n % 6 == 1) AjouterAbsenceEleve(maladie, Debut + 14 + n % 40 + 8 / 24.0, Debut + 14 + n % 40 + 12 / 24.0, 0.8f);
      AllerAEnregistrement(TableEleves, e);
      if (n % 11 == 3) AjouterAbsenceEleve(rendezVous, Debut + 100 + n % 30 + 14 / 24.0, Debut + 101 + n % 30 + 17 / 24.0, 2.6f);
      ++n;
    }
  }
}

}  // namespace

ParametresEcole ParametresEcoleHomonymes() {
  ParametresEcole p;
  p.NombreEleves = 50;
  p.AvecBulletins = true;
  p.Homonymes = true;
  return p;
}

ParametresEcole ParametresEcoleReelle() {
  ParametresEcole p;
  p.NombreEleves = 100;
  p.AvecBulletins = true;
  p.NotesDansLOrdreDeSaisie = true;
  p.NomsLongs = true;
  p.EcoleReelle = true;
  return p;
}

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
  // The period chosen last on the screens ("Période au choix"): its first three weeks.
  DebutPeriodeAffichee = c.Debut;
  FinPeriodeAffichee = c.Debut + 20;
  // The classes' notation comes from the settings' default.
  const uint8_t notationParDefaut = TypeNotationParDefaut;
  TypeNotationParDefaut = 1;
  const bool parNiveau = Parametres.ClassesParNiveau, reelle = Parametres.EcoleReelle;
  for (const char* nom : parNiveau ? std::vector<const char*>{"6e", "5e", "4e", "3e"}
                                   : std::vector<const char*>{"2nde", "1ere", "Tle"}) {
    ViderNiveau(*TableNiveaux);
    TableNiveaux->Nom = nom;
    c.Niveaux.push_back(Ajoute(AjouterNiveau(), TableNiveaux));
  }
  const uint32_t classesParNiveau = (nombreClasses + 3) / 4;
  for (uint32_t i = 0; i < ProfesseursGeneres; ++i) {
    // A real school's teachers come extracted, as every way of adding one leaves them; the
    // first school keeps them out of the extraction.
    if (reelle)
      ViderProfesseur(*TableProfesseurs);
    else
      std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
    if (reelle) {
      TableProfesseurs->Nom.Affecter(QString::fromUtf8(ProfesseursReels[i].Nom));
      TableProfesseurs->Prenom.Affecter(QString::fromUtf8(ProfesseursReels[i].Prenoms));
    } else {
      TableProfesseurs->Nom = "Prof" + std::to_string(i + 1);
      TableProfesseurs->Prenom = "Camille";
    }
    c.Professeurs.push_back(Ajoute(AjouterProfesseur(), TableProfesseurs));
  }
  for (const char* nom : Parametres.NomsLongs ? NomsMetasLongs : NomsMetas) {
    ViderMetaMatiere(*TableMetaMatieres);
    TableMetaMatieres->Nom.Affecter(QString::fromUtf8(nom));
    c.Metas.push_back(Ajoute(AjouterMetaMatiere(), TableMetaMatieres));
  }
  for (std::size_t i = 0; i < std::size(Matieres) + (reelle ? 1 : 0); ++i) {
    const Matiere& m = i < std::size(Matieres) ? Matieres[i] : Musique;
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = m.Code;
    const bool long_ = i < std::size(LibellesLongs) && Parametres.NomsLongs && LibellesLongs[i] != nullptr;
    TableMatieres->Libelle.Affecter(QString::fromUtf8(long_ ? LibellesLongs[i] : m.Libelle));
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
    if (reelle) {
      TableClasses->Nom.Affecter(k < std::size(NomsClassesReelles) ? QString::fromUtf8(NomsClassesReelles[k])
                                                                  : QStringLiteral("2nde-%1").arg(k + 1));
      TableClasses->Niveau = c.Niveaux[0];
    } else if (parNiveau) {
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
      if (reelle) {
        const NomEleve nom = NomEleveReel(k, i);
        TableEleves->Nom.Affecter(QString::fromUtf8(nom.Nom));
        TableEleves->Prenoms.Affecter(QString::fromUtf8(nom.Prenoms));
        TableEleves->DateNaissance = DateNaissanceReelle(k * ElevesParClasse + i);
      }
      if (Parametres.Homonymes) NommerEleveHomonyme(k, i);
      g.Eleves.push_back(Ajoute(AjouterEleve(g.Classe), TableEleves));
    }
    c.Ecole.Classes.push_back(std::move(g));
  }
  if (reelle && nombreClasses > 0) {
    const std::vector<uint32_t>& premiers = c.Ecole.Classes[0].Eleves;
    for (uint32_t i = 0; i < PairesParticulieres; ++i) c.Ecole.Cas.Homonymes.push_back({premiers[2 * i], premiers[2 * i + 1]});
    c.Ecole.Cas.NomsPleins = premiers[2 * PairesParticulieres];
  }
  if (Parametres.Homonymes)
    for (uint32_t i = 0; i + 1 < std::size(SosiesPremiereClasse); i += 2)
      c.Ecole.Sosies.push_back({c.Ecole.Classes[0].Eleves[i], c.Ecole.Classes[0].Eleves[i + 1]});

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
  if (reelle) {
    CreerChorale(c);
    ChangerDeClasse(c);
  }
  // A year of typing: each date's assignments in the order they were made, class after class.
  std::stable_sort(c.Saisies.begin(), c.Saisies.end(),
                   [](const Saisie& a, const Saisie& b) { return a.Date < b.Date; });
  for (const Saisie& s : c.Saisies) Noter(c, s.Devoir, s.Eleves);
  if (Parametres.AvecBulletins) AjouterResponsablesEtAppreciations(c.Ecole, c.Ecole.Trimestres[0], reelle);
  if (reelle) AjouterAbsences(c.Ecole, c.Debut);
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
