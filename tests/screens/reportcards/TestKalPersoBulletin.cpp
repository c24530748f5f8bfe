/*
 * Checks the screen that lays out the report card of a class: the order of its subjects, their
 * groups, and which sub-services and averages are shown. CalculerPersoBulletin turns the services
 * of the current class into lines in TableLignesPerso, merging services of the same subject; the
 * actions rearrange or change those lines, and the result goes back to the services as Ordre,
 * SousOrdre, group and display flags. The first fixture drives these steps one by one, the derived
 * one tests the complete actions and counts how often they mark the base as changed. The class,
 * the line and the model class are passed through current records and globals, so tests set these
 * before each call.
 */
#include "../../model/EcoleServices.h"

#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalPersoBulletin.h"
#include "KalFichier.h"
#include "KalSurMatiere.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Class 2nde A: English by Martin as a class service with an oral sub-service and as the
// Latin group's part for the class, German, History and Maths by Durand. Class 2nde B, the
// model: English and Maths only.
class PersoBulletin : public ::testing::Test, public EcoleServices {
 protected:
  uint32_t Allemand = 0, Histoire = 0, Maths = 0;
  // PartieLatinA is the child of the Latin group's service that belongs to class A, not the group
  // service itself; both it and AnglaisA feed the English line.
  uint32_t AnglaisA = 0, PartieLatinA = 0, AllemandA = 0, HistoireA = 0, MathsA = 0;
  uint32_t AnglaisB = 0, MathsB = 0;

  void SetUp() override {
    Creer();
    Allemand = Matiere(91, "ALL", "Allemand");
    Histoire = Matiere(92, "HIS", "Histoire");
    Maths = Matiere(93, "MAT", "Maths");
    DansGroupe(Yann, Latin);
    AnglaisA = Service(Martin, Anglais, ClasseA, 0);
    ASSERT_TRUE(AjouterSousService(AnglaisA, Oral, 256, false, false));
    const uint32_t latin = Service(Martin, Anglais, 0, Latin);
    ASSERT_NE(latin, 0u);
    // The group service's children are searched by class, as their numbers are not known
    // beforehand. The assertion below stops the setup if class A has no part.
    for (uint32_t p : Enfants(latin, 1))
      if (Lire(p).Classe == ClasseA) PartieLatinA = p;
    ASSERT_NE(PartieLatinA, 0u);
    AllemandA = Service(Durand, Allemand, ClasseA, 0);
    HistoireA = Service(Durand, Histoire, ClasseA, 0);
    MathsA = Service(Durand, Maths, ClasseA, 0);
    AnglaisB = Service(Martin, Anglais, ClasseB, 0);
    MathsB = Service(Durand, Maths, ClasseB, 0);
    AllerAEnregistrement(TableBulletins, 1);
  }

  void TearDown() override {
    DetruireTablesPerso();
    ListeServicesCourante = nullptr;
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  // The record is inserted by hand, so the last identifier of the section is brought up to Id as
  // well. Callers pass rising values (91, 92, 93), which keeps it the highest.
  static uint32_t Matiere(uint32_t Id, const char* Code, const char* Libelle) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = Id;
    m.Code = Code;
    m.Libelle = Libelle;
    DerniersIdentifiants[SectionMatieres] = static_cast<int32_t>(Id);
    return Inserer(TableMatieres, m);
  }

  // The build takes its class from the current record of TableClasses, so the move has to come
  // first.
  static void Calculer(uint32_t Classe) {
    AllerAEnregistrement(TableClasses, Classe);
    CalculerPersoBulletin();
  }

  // The subjects of the lines in report-card order.
  static std::vector<std::string> OrdreDesLignes() {
    std::vector<std::string> v;
    // Index 1 holds the report-card order. The walk ends past the last line, so a test that needs
    // a current line calls AllerLigneDe afterwards.
    PremierEnregistrement(TableLignesPerso, 1);
    while (StatutTable > 0) {
      QString m;
      TexteMatierePerso(m);
      v.push_back(m.toStdString());
      EnregistrementSuivant(TableLignesPerso, 1);
    }
    return v;
  }

  // What the services hold: "Ordre.SousOrdre group" ("-" without group).
  static std::string Disposition(uint32_t Service) {
    // "1.2 Sciences R" reads as place 1 on the report card, second within the group Sciences, with
    // Regroupee set; "0.0 -" is a service whose layout was not stored. A grouped service also
    // moves the current record of TableSurMatieres.
    const TypeService s = Lire(Service);
    std::string groupe = "-";
    if (s.SurMatiere != 0) {
      AllerAEnregistrement(TableSurMatieres, s.SurMatiere);
      groupe = TableSurMatieres->Libelle.Texte();
    }
    return std::to_string(s.Ordre) + "." + std::to_string(s.SousOrdre) + " " + groupe + (s.Regroupee ? " R" : "");
  }

  // Adds a group after the existing ones and links the given services to it, without setting Ordre
  // or SousOrdre. An empty list makes a group that no service uses yet. Returns the record number,
  // which is what the services store.
  static uint32_t Groupe(const char* Libelle, std::initializer_list<uint32_t> Services) {
    auto g = Zero<TypeSurMatiere>();
    g.Identifiant = 300 + static_cast<int32_t>(NombreSurMatieres());
    g.Libelle.Affecter(QString::fromUtf8(Libelle));
    const uint32_t numero = Inserer(TableSurMatieres, g);
    for (uint32_t s : Services) {
      AllerAEnregistrement(TableServices, s);
      TableServices->SurMatiere = numero;
      TableServices->Regroupee = 1;
      ModifierEnregistrement(TableServices);
    }
    return numero;
  }

  // On a match the line stays current, which the functions reading or toggling "the line" depend
  // on.
  static bool AllerLigneDe(const char* Matiere) {
    PremierEnregistrement(TableLignesPerso, 1);
    while (StatutTable > 0) {
      QString m;
      TexteMatierePerso(m);
      if (m == QLatin1String(Matiere)) return true;
      EnregistrementSuivant(TableLignesPerso, 1);
    }
    return false;
  }
};

TEST_F(PersoBulletin, LeServiceDeClasseEtLaPartieDuGroupeFontUneLigne) {
  Calculer(ClasseA);
  // Class A has five services but four lines, since the two English ones share a line.
  EXPECT_EQ(NombreEnregistrements(TableLignesPerso), 4u);
  ASSERT_TRUE(AllerLigneDe("Anglais"));
  const TypeTableauIndices& services = ServicesLignePerso();
  ASSERT_EQ(services.Nombre, 2u);
  // Elements count from 1; comparing sums accepts the two services in either order.
  EXPECT_EQ(services[1] + services[2], AnglaisA + PartieLatinA);
  EXPECT_EQ(NombreSousLignesPerso(), 1) << "le sous-service oral";
  QString texte;
  TexteSousMatierePerso(1, texte);
  EXPECT_EQ(texte, QStringLiteral("Oral"));
  TexteProfesseurPerso(0, texte);
  EXPECT_EQ(texte, QStringLiteral(" Martin"));

  AppliquerOrdrePerso();
  // Both services of the line receive the same place: English is second by name, after German.
  EXPECT_EQ(Disposition(AnglaisA), "2.1 -");
  EXPECT_EQ(Disposition(PartieLatinA), "2.1 -");
}

TEST_F(PersoBulletin, UneClasseJamaisDisposeeSuitLOrdreDesNomsEtNEstPasPersonnaliseeApresLOrdreParDefaut) {
  AllerAEnregistrement(TableClasses, ClasseA);
  // Set by hand beforehand, so that the 0 expected at the end must come from
  // CalculerClassePersonnalisee.
  TableClasses->ClassePersonnalisee = 1;
  ModifierEnregistrement(TableClasses);
  Calculer(ClasseA);
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Allemand", "Anglais", "Histoire", "Maths"}));
  EXPECT_EQ(Disposition(HistoireA), "0.0 -") << "rien n'est écrit avant l'application";

  OrdreParDefautPerso();
  EXPECT_EQ(Disposition(AllemandA), "1.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "2.1 -");
  EXPECT_EQ(Disposition(HistoireA), "3.1 -");
  EXPECT_EQ(Disposition(MathsA), "4.1 -");
  EXPECT_EQ(Disposition(AnglaisB), "0.0 -") << "les autres classes ne changent pas";

  // Rebuilds the lines from the places just stored before deciding whether the class is
  // customised. Plain name order without groups counts as not customised.
  Calculer(ClasseA);
  CalculerClassePersonnalisee();
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 0);
}

TEST_F(PersoBulletin, UnGroupeDontLeLibelleEstPremierPasseDevantAvecSesMatieresDansLOrdreDesLignes) {
  // The services are given as Maths, then History, yet History gets 1.1 and Maths 1.2: the places
  // inside the group follow the subject names, not the order of linking.
  Groupe("Activités", {MathsA, HistoireA});
  Calculer(ClasseA);
  OrdreParDefautPerso();
  // The label comes back as single bytes, hence \xe9 for the accented letter; the "s" after it is
  // no hexadecimal digit, so the escape ends there.
  EXPECT_EQ(Disposition(HistoireA), "1.1 Activit\xe9s R");
  EXPECT_EQ(Disposition(MathsA), "1.2 Activit\xe9s R");
  EXPECT_EQ(Disposition(AllemandA), "2.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "3.1 -");

  Calculer(ClasseA);
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Histoire", "Maths", "Allemand", "Anglais"}));
  // The order is the default one, but having a group is enough to make the class customised.
  CalculerClassePersonnalisee();
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 1);
  EXPECT_TRUE(SurMatierePresentePerso(1));
  QString texte;
  TexteSurMatierePerso(texte);
  EXPECT_EQ(texte, QStringLiteral("Activités"));
  EXPECT_FALSE(SurMatierePresentePerso(2));
}

TEST_F(PersoBulletin, UneMatiereQueLeModeleNAPasPasseEnDernier) {
  // The model puts Maths before English.
  for (auto [service, ordre] : {std::pair{MathsB, 1}, {AnglaisB, 2}}) {
    AllerAEnregistrement(TableServices, service);
    TableServices->Ordre = ordre;
    TableServices->SousOrdre = 1;
    ModifierEnregistrement(TableServices);
  }

  // 2nde A laid out by name first: German and History lose their places.
  Calculer(ClasseA);
  OrdreParDefautPerso();
  Calculer(ClasseA);
  // CopierModelePerso reads its source from this global, so it is set first. The lines then take
  // the model's places and AppliquerOrdrePerso writes them to the services: Maths 1 and English 2
  // from the model, then German 3 and History 4, which it lacks, in name order.
  ClasseModelePerso = static_cast<int32_t>(ClasseB);
  CopierModelePerso();
  AppliquerOrdrePerso();
  EXPECT_EQ(Disposition(MathsA), "1.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "2.1 -");
  EXPECT_EQ(Disposition(PartieLatinA), "2.1 -");
  EXPECT_EQ(Disposition(AllemandA), "3.1 -");
  EXPECT_EQ(Disposition(HistoireA), "4.1 -");
}

TEST_F(PersoBulletin, UnModeleJamaisDisposeRemetLOrdreDesNoms) {
  Groupe("Activités", {HistoireA});
  Calculer(ClasseA);
  OrdreParDefautPerso();  // History first, in its group
  Calculer(ClasseA);
  // The services of class B still hold 0.0, so the model gives no places and class A falls back to
  // the default order. Copying the model does not dissolve the group: History keeps it.
  ClasseModelePerso = static_cast<int32_t>(ClasseB);
  CopierModelePerso();
  AppliquerOrdrePerso();
  // Lines never laid out: the groups first, then the subjects by name.
  EXPECT_EQ(Disposition(HistoireA), "1.1 Activit\xe9s R");
  EXPECT_EQ(Disposition(AllemandA), "2.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "3.1 -");
  EXPECT_EQ(Disposition(MathsA), "4.1 -");
}

TEST_F(PersoBulletin, MasquerLesSousServicesAfficheLaMoyenneDeLaDiscipline) {
  AllerAEnregistrement(TableServices, AnglaisA);
  TableServices->AfficherSousServices = 1;
  // Starts at 0 so that the switch to 1, made when the sub-services are hidden, can be seen.
  TableServices->AfficherMoyenneDiscipline = 0;
  ModifierEnregistrement(TableServices);
  Calculer(ClasseA);
  ASSERT_TRUE(AllerLigneDe("Anglais"));
  EXPECT_EQ(TableLignesPerso->AfficherSousServices, 1);
  EXPECT_EQ(TableLignesPerso->NombreLignes, 3) << "matière, enseignant et la ligne de l'oral";

  // Acts on the current line and writes to every service behind it, hence the check on
  // PartieLatinA too. The line drops from 3 rows to 2 as the oral's row goes, and stays current
  // for the checks below.
  BasculerSousServicesPerso();
  EXPECT_EQ(Lire(AnglaisA).AfficherSousServices, 0);
  EXPECT_EQ(Lire(AnglaisA).AfficherMoyenneDiscipline, 1);
  EXPECT_EQ(Lire(PartieLatinA).AfficherSousServices, 0);
  EXPECT_EQ(TableLignesPerso->AfficherMoyenneDiscipline, 1);
  EXPECT_EQ(TableLignesPerso->NombreLignes, 2);

  BasculerSousServicesPerso();
  EXPECT_EQ(Lire(AnglaisA).AfficherSousServices, 1);
  EXPECT_EQ(Lire(AnglaisA).AfficherMoyenneDiscipline, 1) << "montrer les sous-services ne la cache pas";
}

// The actions of the layout screen, on 2nde A laid out by name: Allemand, Anglais, Histoire, Maths.
class ActionsPerso : public PersoBulletin {
 protected:
  // Static because the callback lambda captures nothing and could not reach an ordinary member.
  static inline int Marques = 0;
  uint32_t Sciences = 0;

  // The empty group is created before the callback is installed, so the preparation adds no marks.
  // Class A must be current before ActualiserPersoBulletin.
  void SetUp() override {
    PersoBulletin::SetUp();
    Sciences = Groupe("Sciences", {});
    Marques = 0;
    FixerMarquageBase([] { ++Marques; });
    AllerAEnregistrement(TableClasses, ClasseA);
    ActualiserPersoBulletin();
  }
  void TearDown() override {
    FixerMarquageBase(nullptr);
    PersoBulletin::TearDown();
  }

  // RegrouperLignesPerso expects a position in index 2, not a record number. It is looked up at
  // each call, because adding or renaming groups could shift it.
  int32_t PositionSciences() {
    AllerAEnregistrement(TableSurMatieres, Sciences);
    return static_cast<int32_t>(PositionDansIndex(TableSurMatieres, 2));
  }
  static std::vector<uint32_t> Lignes(std::initializer_list<const char*> Matieres) {
    std::vector<uint32_t> v;
    for (const char* m : Matieres) {
      // EXPECT rather than ASSERT, as ASSERT returns without a value and would not compile in a
      // function that returns one.
      EXPECT_TRUE(AllerLigneDe(m)) << m;
      v.push_back(NumeroEnregistrement(TableLignesPerso));
    }
    return v;
  }
  // The services of the class, in the order of the subjects above.
  std::vector<std::string> Dispositions() {
    // The order here is fixed, German, English, History, Maths, whatever the layout; the places
    // must be read from the texts.
    return {Disposition(AllemandA), Disposition(AnglaisA), Disposition(HistoireA), Disposition(MathsA)};
  }
  void Regrouper(std::initializer_list<const char*> Matieres) {
    RegrouperLignesPerso(Lignes(Matieres), PositionSciences(), false);
  }
};

TEST_F(ActionsPerso, UnNouveauGroupeVaEnFinEtUneTroisiemeMatiereLeRejointDedans) {
  // The new group goes behind the remaining lines: English moves to 1, Maths to 2, and the group
  // takes 3 with German 3.1 and History 3.2.
  Regrouper({"Allemand", "Histoire"});
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"3.1 Sciences R", "1.1 -", "3.2 Sciences R", "2.1 -"}));
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Anglais", "Maths", "Allemand", "Histoire"}));
  EXPECT_EQ(Marques, 1);

  // English joins at the end of the group as 2.3 instead of being sorted by name. With only Maths
  // left outside, the group moves up from place 3 to 2.
  Regrouper({"Anglais"});
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"2.1 Sciences R", "2.3 Sciences R", "2.2 Sciences R", "1.1 -"}));
  EXPECT_EQ(Disposition(PartieLatinA), "2.3 Sciences R") << "la partie du groupe suit la ligne";
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 1);
}

TEST_F(ActionsPerso, UneMatiereDissocieeVaEnDernier) {
  Regrouper({"Allemand", "Anglais", "Histoire"});
  // Before this, Maths is 1 and the group 2.1 to 2.3. Taking out its middle subject closes the
  // gap, so History goes from 2.3 to 2.2, and English gets the new last place 3.
  DissocierLignesPerso(Lignes({"Anglais"}), false);
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"2.1 Sciences R", "3.1 -", "2.2 Sciences R", "1.1 -"}));
  EXPECT_EQ(Disposition(PartieLatinA), "3.1 -");
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Maths", "Allemand", "Histoire", "Anglais"}));
}

// Maths, then the group Allemand, Anglais, Histoire.
TEST_F(ActionsPerso, LesFlechesDansUnGroupeEtPardessusUnGroupe) {
  Regrouper({"Allemand", "Anglais", "Histoire"});
  // The cases run in order, each starting from the layout the previous one left. A selection
  // covering part of a group moves only inside it: History, last of its group, does not go down
  // although Maths follows. When the whole group is selected it moves as a block past the
  // neighbouring line.
  struct Cas {
    const char* Nom;
    std::vector<const char*> Lignes;
    bool Haut;
    // Stands for both the returned value and the mark: a move that changes nothing returns false
    // and leaves the count alone.
    bool Deplace;
    std::vector<std::string> Ordre;
  } cas[] = {
      {"la première ligne ne monte pas", {"Maths"}, true, false, {"Maths", "Allemand", "Anglais", "Histoire"}},
      {"une matière descend sous tout le groupe", {"Maths"}, false, true, {"Allemand", "Anglais", "Histoire", "Maths"}},
      {"la dernière ligne du groupe ne descend pas", {"Histoire"}, false, false, {"Allemand", "Anglais", "Histoire", "Maths"}},
      {"une matière remonte au-dessus du groupe de trois", {"Maths"}, true, true, {"Maths", "Allemand", "Anglais", "Histoire"}},
      {"dans le groupe, une ligne monte d'un rang", {"Histoire"}, true, true, {"Maths", "Allemand", "Histoire", "Anglais"}},
      {"deux lignes du groupe descendent ensemble", {"Allemand", "Histoire"}, false, true, {"Maths", "Anglais", "Allemand", "Histoire"}},
      {"le groupe entier descend", {"Allemand", "Anglais", "Histoire"}, false, false, {"Maths", "Anglais", "Allemand", "Histoire"}},
      {"le groupe entier monte", {"Allemand", "Anglais", "Histoire"}, true, true, {"Anglais", "Allemand", "Histoire", "Maths"}},
  };
  for (const Cas& c : cas) {
    std::vector<uint32_t> lignes;
    // Lines are looked up by subject on each pass, because the rebuild at the end of the previous
    // pass made them anew.
    for (const char* m : c.Lignes) lignes.push_back(Lignes({m}).front());
    const int avant = Marques;
    EXPECT_EQ(DeplacerLignesPerso(lignes, c.Haut), c.Deplace) << c.Nom;
    EXPECT_EQ(OrdreDesLignes(), c.Ordre) << c.Nom;
    EXPECT_EQ(Marques - avant, c.Deplace ? 1 : 0) << c.Nom;
    // The services hold the order the lines show once rebuilt.
    AllerAEnregistrement(TableClasses, ClasseA);
    // Rebuilding from the services shows that the new order was really stored and not just applied
    // to the lines on screen.
    CalculerPersoBulletin();
    EXPECT_EQ(OrdreDesLignes(), c.Ordre) << c.Nom;
  }
  // English leads the group since the sixth case, so German reads 1.2 and English 1.1; Maths
  // follows the group as 2.1.
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"1.2 Sciences R", "1.1 Sciences R", "1.3 Sciences R", "2.1 -"}));
}

TEST_F(ActionsPerso, LeModeleDUneClasseSAppliqueAuxClassesChoisiesEtLaClasseCouranteReste) {
  const uint32_t MathsC = Service(Durand, Maths, ClasseC, 0);
  const uint32_t AnglaisC = Service(Martin, Anglais, ClasseC, 0);
  for (auto [service, ordre] : {std::pair{MathsB, 1}, {AnglaisB, 2}}) {
    AllerAEnregistrement(TableServices, service);
    TableServices->Ordre = ordre;
    TableServices->SousOrdre = 1;
    ModifierEnregistrement(TableServices);
  }
  ClasseModelePerso = static_cast<int32_t>(ClasseB);
  AllerAEnregistrement(TableClasses, ClasseC);  // the class the screen shows
  // Clears whatever the new services and the edits above may have counted.
  Marques = 0;
  TypeTableauIndices classes;
  AjouterElement(ClasseA, classes);
  AjouterElement(ClasseC, classes);
  CopierModeleSurClassesPerso(classes);
  // The caller owns the set and releases it after the copy.
  LibererEnsemble(classes);

  EXPECT_EQ(NumeroEnregistrement(TableClasses), ClasseC);
  EXPECT_EQ(Disposition(MathsC), "1.1 -");
  EXPECT_EQ(Disposition(AnglaisC), "2.1 -");
  // Class A has two subjects the model lacks, so German and History come after Maths and English,
  // as 3 and 4.
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"3.1 -", "2.1 -", "4.1 -", "1.1 -"}));
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Maths", "Anglais"})) << "les lignes de la classe courante";
  for (uint32_t c : {ClasseA, ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    EXPECT_EQ(TableClasses->ClassePersonnalisee, 1) << c;
  }
  // One mark for the whole action, although two classes were written.
  EXPECT_EQ(Marques, 1);
}

// Each action in turn marks the base once when it changed a stored value, never when it changed
// nothing.
TEST_F(ActionsPerso, UneActionQuiNeChangeRienNeMarquePasLaBase) {
  for (auto [service, ordre] : {std::pair{MathsB, 1}, {AnglaisB, 2}}) {
    AllerAEnregistrement(TableServices, service);
    TableServices->Ordre = ordre;
    TableServices->SousOrdre = 1;
    ModifierEnregistrement(TableServices);
  }
  ClasseModelePerso = static_cast<int32_t>(ClasseB);
  TypeTableauIndices classeA;
  AjouterElement(ClasseA, classeA);
  struct Cas {
    const char* Nom;
    std::function<void()> Action;
    // Marks expected from this action alone, given the state left by the earlier cases.
    int Marques;
  };
  // The order of the cases matters. The first three meet services still at 0.0 and expect no mark,
  // since the lines already stand in that order. After German and History are grouped at the end,
  // English is the first line and cannot go up. Repeating an action finds the values already
  // stored and must not mark again.
  const Cas cas[] = {
      {"la moyenne des regroupements déjà cachée", [] { FixerMoyenneRegroupementPerso(false); }, 0},
      {"l'ordre par défaut d'une classe dans l'ordre des noms", [] { OrdreParDefautClassePerso(); }, 0},
      {"la dernière matière dissociée hors de tout groupe", [this] { DissocierLignesPerso(Lignes({"Maths"}), false); }, 0},
      {"la moyenne des regroupements affichée", [] { FixerMoyenneRegroupementPerso(true); }, 1},
      {"affichée une seconde fois", [] { FixerMoyenneRegroupementPerso(true); }, 0},
      {"l'ordre par défaut, qui la cache", [] { OrdreParDefautClassePerso(); }, 1},
      {"l'ordre par défaut une seconde fois", [] { OrdreParDefautClassePerso(); }, 0},
      {"deux matières regroupées", [this] { Regrouper({"Allemand", "Histoire"}); }, 1},
      {"la première ligne ne monte pas", [this] { DeplacerLignesPerso(Lignes({"Anglais"}), true); }, 0},
      {"le modèle de 2nde B copié", [&classeA] { CopierModeleSurClassesPerso(classeA); }, 1},
      {"le même modèle copié une seconde fois", [&classeA] { CopierModeleSurClassesPerso(classeA); }, 0},
      {"les sous-services d'Anglais affichés", [] {
         // Makes the English line current for the toggle. A failed ASSERT leaves only this lambda,
         // not the test.
         ASSERT_TRUE(AllerLigneDe("Anglais"));
         BasculerSousServicesPerso();
       }, 1},
  };
  for (const Cas& c : cas) {
    // An earlier action may have moved the class position, and each of them works on the current
    // class.
    AllerAEnregistrement(TableClasses, ClasseA);
    const int avant = Marques;
    c.Action();
    EXPECT_EQ(Marques - avant, c.Marques) << c.Nom;
  }
  // Released only after the loop, as two of the actions hold the set by reference.
  LibererEnsemble(classeA);
}

// Shown, 2nde A keeps its services as stored; the first move writes the whole layout with the
// choices made before it.
TEST_F(ActionsPerso, AfficherNEcritRienEtLePremierDeplacementEcritTout) {
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"0.0 -", "0.0 -", "0.0 -", "0.0 -"}));
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Allemand", "Anglais", "Histoire", "Maths"}));
  EXPECT_EQ(Marques, 0);
  // This choice is made while the services are still at 0.0; the check after the move shows that
  // writing the layout keeps it.
  FixerMoyenneRegroupementPerso(true);
  ASSERT_TRUE(DeplacerLignesPerso(Lignes({"Maths"}), true));
  // Maths goes from 4 to 3 and History from 3 to 4. German and English did not move, but they get
  // their places 1 and 2 stored too.
  EXPECT_EQ(Dispositions(), (std::vector<std::string>{"1.1 -", "2.1 -", "4.1 -", "3.1 -"}));
  for (uint32_t s : {AllemandA, AnglaisA, HistoireA, MathsA}) EXPECT_EQ(Lire(s).AfficherMoyenneRegroupement, 1) << s;
  // One mark for the average, one for the move, even though the move writes several services.
  EXPECT_EQ(Marques, 2);
}

TEST_F(ActionsPerso, LaMoyenneDeLaDisciplineNeSeBasculeQuAvecLesSousServices) {
  ASSERT_TRUE(AllerLigneDe("Anglais"));
  EXPECT_TRUE(SousMatieresLignePerso());
  // Refused while the sub-services are hidden: it returns false and adds no mark, which is why
  // three calls give only two marks below.
  EXPECT_FALSE(BasculerMoyenneDisciplinePerso()) << "sous-services cachés";
  BasculerSousServicesPerso();
  EXPECT_TRUE(BasculerMoyenneDisciplinePerso());
  EXPECT_EQ(Lire(AnglaisA).AfficherMoyenneDiscipline, 0);
  EXPECT_EQ(Lire(PartieLatinA).AfficherMoyenneDiscipline, 0);
  EXPECT_EQ(TableLignesPerso->AfficherMoyenneDiscipline, 0);
  EXPECT_EQ(Marques, 2) << "une marque par action";
  ASSERT_TRUE(AllerLigneDe("Maths"));
  EXPECT_FALSE(SousMatieresLignePerso());

  FixerMoyenneRegroupementPerso(true);
  EXPECT_TRUE(MoyenneRegroupementPerso());
  // Unlike the toggles above, this setting applies to the class as a whole and not to the current
  // line, which is Maths here: the English service of the Latin group gets it too.
  EXPECT_EQ(Lire(PartieLatinA).AfficherMoyenneRegroupement, 1);
  EXPECT_EQ(Lire(MathsB).AfficherMoyenneRegroupement, 0) << "les autres classes ne changent pas";
}

}  // namespace
