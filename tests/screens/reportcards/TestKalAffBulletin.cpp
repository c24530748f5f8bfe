/*
 * Checks the report card built for a student: which service rows it keeps, their order, height,
 * colour and averages, the lengths allowed for comments, and who may write them. A test changes
 * services, grades or the template, calls Construire to compute the card for the current student,
 * then reads the display's tables or the text functions, which work on the row made current by
 * Ligne. Nearly everything passes through global state: the current record of each table,
 * StatutTable, the print parameters, the current teacher and the period. A record must therefore
 * be made current before the call that uses it. The last test covers the line breaking on its own,
 * without the fixture.
 */
#include "../../model/EcoleDevoirs.h"

#include "KalAffBulletin.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalCoefficientGeneral.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalSurMatiere.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Points go in the high byte and hundredths in the low one, so 9.50 is 9 * 256 + 50 = 2354. The
// low byte is not a binary fraction: a half point is 50, not 128.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// Expected texts come from the same conversion as the card's, so the comparisons do not depend on
// how a decimal is written.
QString T(ValeurNote v) {
  QString t;
  NoteEnTexte(v, false, t);
  return t;
}

// Counts the calls of the marking hook. It lives outside the fixture because the hook is a lambda
// without capture; SetUp puts it back to 0.
int Marques = 0;

// Yann and Nolwenn in class 2nde A, English by Martin (S); trimester 1 current; the template
// "Standard" with rubric A shown.
class AffBulletin : public Devoirs {
 protected:
  uint32_t Nolwenn = 0;
  TypeAffichageBulletin Affichage;
  // Held by pointer so that the display is installed only after the base SetUp and released before
  // the base TearDown.
  std::unique_ptr<GardeAffichageBulletin> Garde;

  // Enrols a second student so that class figures can differ from Yann's, then gives template 1 a
  // known state. Globals such as the print options are set here too, since an earlier test may
  // have changed them.
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    Nolwenn = Eleve(103, "Nolwenn", ClasseA);
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 121;
    rce.Classe = ClasseA;
    rce.Eleve = Nolwenn;
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    AllerAEnregistrement(TableBulletins, 1);
    TableBulletins->NombreRubriquesProfesseurs = 3;
    TableBulletins->RubriquesProfesseurs[0].Affichee = 1;
    TableBulletins->RubriquesProfesseurs[0].Libelle.Affecter(QStringLiteral("Progrès"));
    TableBulletins->RubriquesProfesseurs[1].Affichee = 0;
    TableBulletins->RubriquesProfesseurs[2].Affichee = 0;
    TableBulletins->NombreRubriquesGenerales = 3;
    TableBulletins->NombreRubriquesOrientation = 1;
    for (int k = 0; k < 4; ++k) TableBulletins->RubriquesConseil[k].Affichee = 1;
    // Bit n stands for period n: the mask is 2 + 4 = 6, so periods 3, 4 and 5 (bits 8, 16 and 32)
    // find nothing set.
    TableBulletins->RubriquesConseil[3].Periodes = (1u << 1) | (1u << 2);  // T1 and T2
    TableBulletins->AfficherEnseignants = 1;
    TableBulletins->AfficherMoyennesInfSup = 1;
    ModifierEnregistrement(TableBulletins);
    Garde = std::make_unique<GardeAffichageBulletin>(&Affichage);
    MesuresBulletin = TypeMesuresBulletin{};
    std::memset(ParametresImpressionBulletins.OptionsServices, 0, sizeof ParametresImpressionBulletins.OptionsServices);
    ParametresImpressionBulletins.ImprimerAnnotations = 1;
    Marques = 0;
    // Installed last, so the preparation above is not counted in Marques.
    FixerMarquageBase([] { ++Marques; });
  }

  // The hook goes first, so the cleaning up is not counted. The display is emptied while its guard
  // still holds it, and the base fixture is taken down last.
  void TearDown() override {
    FixerMarquageBase(nullptr);
    ViderAffichageBulletin();
    Garde.reset();
    ListeServicesCourante = nullptr;
    OublierCalendrier();
    Devoirs::TearDown();
  }

  // Creates an assignment of period 1 with coefficient 1.00 (256) linked to one service, and
  // returns its number. A grade for Yann also gives Nolwenn 14, so a 12 for him yields a class of
  // 12 and 14; a grade for Nolwenn leaves Yann without one.
  uint32_t NoterEleve(uint32_t Service, uint32_t Eleve, ValeurNote Note) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Eleve;
    TableNotesDEleve->Devoir = d;
    EXPECT_TRUE(AjouterNoteDEleve());
    if (Eleve == Yann) {
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Note = N(14);
      TableNotesDEleve->Eleve = Nolwenn;
      TableNotesDEleve->Devoir = d;
      EXPECT_TRUE(AjouterNoteDEleve());
    }
    // The statistics are computed once both grades are stored; computed earlier they would miss
    // Nolwenn's 14.
    CalculerStatistiquesDevoirNumero(d);
    return d;
  }

  // CalculerBulletinEleve receives no student, so the one wanted has to be made current first; 0
  // means Yann. Filter 0 builds the card for the screen, 1 for printing.
  void Construire(uint8_t Filtre, uint32_t Eleve = 0) {
    AllerAEnregistrement(TableEleves, Eleve != 0 ? Eleve : Yann);
    CalculerBulletinEleve(Filtre);
  }

  // The row of a subject made current.
  bool Ligne(const char* Matiere) {
    // On success the loop stops with the row current, which the text functions called afterwards
    // rely on. On failure the whole table has been read and no row is left to use.
    PremierEnregistrement(Affichage.LignesBulletin, 1);
    while (StatutTable > 0) {
      QString m;
      TexteMatiereBulletin(m);
      if (m == QString::fromUtf8(Matiere)) return true;
      EnregistrementSuivant(Affichage.LignesBulletin, 1);
    }
    return false;
  }

  // Reads the subjects in index 1 order, the order the tests compare. It ends past the last row,
  // so a caller that wants a row must position the table again.
  std::vector<std::string> Ordre() {
    std::vector<std::string> v;
    PremierEnregistrement(Affichage.LignesBulletin, 1);
    while (StatutTable > 0) {
      QString m;
      TexteMatiereBulletin(m);
      v.push_back(m.toStdString());
      EnregistrementSuivant(Affichage.LignesBulletin, 1);
    }
    return v;
  }

  void Optionnel(uint32_t Service) {
    AllerAEnregistrement(TableServices, Service);
    TableServices->Optionnel = 1;
    ModifierEnregistrement(TableServices);
  }

  uint32_t MatiereNommee(uint32_t Id, const char* Libelle) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = Id;
    m.Code = Libelle;
    m.Libelle = Libelle;
    // The section's last identifier follows Id, so a test must create its subjects with rising
    // numbers (91, 92, 93) to keep it from going back.
    DerniersIdentifiants[SectionMatieres] = static_cast<int32_t>(Id);
    return Inserer(TableMatieres, m);
  }

  void CoefficientGeneral(uint32_t Matiere, int16_t Coefficient) {
    auto c = Zero<TypeCoefficientGeneral>();
    // The identifier is fixed, so a test can add only one such coefficient without a duplicate.
    c.Identifiant = 900;
    c.Matiere = Matiere;
    c.Classe = ClasseA;
    c.Coefficient = Coefficient;
    Inserer(TableCoefficientsGeneraux, c);
  }
};

// The optional service: below 10.00 the student's average between brackets and the class,
// lowest and highest averages hidden; no grade shows the others.
TEST_F(AffBulletin, LesMoyennesDUnServiceFacultatif) {
  struct Cas {
    const char* Nom;
    bool Notee;
    ValeurNote Note;
    bool Parentheses;
    bool Autres;
  };
  // The limit itself is not bracketed: 9.50 (2354) is below 10.00 (2560) and hides the other
  // averages, while exactly 2560 shows everything.
  const Cas cas[] = {
      {"9.50", true, N(9, 50), true, false},
      {"10.00", true, N(10), false, true},
      {"sans note", false, 0, false, true},
  };
  Optionnel(S);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Without a grade for Yann, Nolwenn's 12 still gives the class, lowest and highest averages
    // something to show.
    if (c.Notee)
      NoterEleve(S, Yann, c.Note);
    else
      NoterEleve(S, Nolwenn, N(12));
    Construire(0);
    ASSERT_TRUE(Ligne("Anglais"));
    QString eleve, classe, inf, sup;
    TexteMoyenneEleveBulletin(0, eleve);
    TexteMoyenneClasseBulletin(0, classe);
    TexteMoyenneInfBulletin(0, inf);
    TexteMoyenneSupBulletin(0, sup);
    if (!c.Notee)
      EXPECT_EQ(eleve, QString());
    else
      EXPECT_EQ(eleve, c.Parentheses ? u'(' + T(c.Note) + u')' : T(c.Note));
    EXPECT_EQ(!classe.isEmpty(), c.Autres) << classe.toStdString();
    EXPECT_EQ(!inf.isEmpty(), c.Autres);
    EXPECT_EQ(!sup.isEmpty(), c.Autres);
    // The next case starts without grades.
    while (NombreEnregistrements(TableNotesDEleve) > 0) {
      // Going back to the first record each time avoids relying on what is current after a
      // deletion. Only grades are removed: the assignments stay, with no grade left to weigh on
      // the next case.
      PremierEnregistrement(TableNotesDEleve, 0);
      SupprimerEnregistrement(TableNotesDEleve);
    }
  }
}

// The Abs option decides whether the printed row exists; ImprimerAnnotations only decides whether
// the absence is written in it. With annotations off the row stays and its average is empty.
TEST_F(AffBulletin, AbsEnImpressionSansAnnotationsGardeLaLigneSansMoyenne) {
  NoterEleve(S, Yann, NoteAbsent);
  ParametresImpressionBulletins.OptionsServices[0] = 1;  // Abs
  for (uint8_t annotations : {uint8_t{0}, uint8_t{1}}) {
    ParametresImpressionBulletins.ImprimerAnnotations = annotations;
    Construire(1);
    ASSERT_TRUE(Ligne("Anglais")) << int(annotations);
    QString eleve;
    TexteMoyenneEleveBulletin(0, eleve);
    EXPECT_EQ(eleve, annotations != 0 ? TexteAbsent() : QString());
  }
  ParametresImpressionBulletins.OptionsServices[0] = 0;
  Construire(1);
  EXPECT_FALSE(Ligne("Anglais")) << "sans l'option Abs, la ligne n'est pas retenue";
}

TEST_F(AffBulletin, UnCoefficientNulEstArgenteALEcranEtOmisALImpressionSaufOption) {
  NoterEleve(S, Yann, N(12));
  CoefficientGeneral(Anglais, 0);
  Construire(0);
  ASSERT_TRUE(Ligne("Anglais"));
  EXPECT_EQ(CouleurSousLigneBulletin(0), 0xC0C0C0u);
  QString coeff;
  TexteCoeffBulletin(0, coeff);
  // The expected text is a written zero, so a coefficient of 0 must be shown and not left blank.
  QString zero;
  ValeurEnTexte(0, false, zero);
  EXPECT_EQ(coeff, zero);
  Construire(1);
  EXPECT_FALSE(Ligne("Anglais"));
  // Entry 10 of the options brings the row back in print, this time with colour 0 and not the
  // silver used on screen.
  ParametresImpressionBulletins.OptionsServices[2 * 5] = 1;
  Construire(1);
  ASSERT_TRUE(Ligne("Anglais"));
  EXPECT_EQ(CouleurSousLigneBulletin(0), 0u);
}

TEST_F(AffBulletin, DesSousServicesMasquesComptentSansAjouterDeLignes) {
  ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, true));
  // AjouterSousService leaves the new sub-service current, so the grade goes to it and not to S.
  // The English row then exists only through its sub-service.
  NoterEleve(NumeroEnregistrement(TableServices), Yann, N(15));
  for (uint8_t afficher : {uint8_t{1}, uint8_t{0}}) {
    AllerAEnregistrement(TableServices, S);
    TableServices->AfficherSousServices = afficher;
    ModifierEnregistrement(TableServices);
    Construire(0);
    ASSERT_TRUE(Ligne("Anglais"));
    const TypeLigneBulletin l = *Affichage.LignesBulletin;
    // The sub-line is counted in both cases; only the height changes, 2 + 1 = 3 lines when shown
    // and 2 + 0 = 2 when hidden.
    EXPECT_EQ(l.NombreSousLignes, 1);
    // Subject, teacher, and the oral line when shown.
    EXPECT_EQ(l.NombreLignes, 2 + afficher) << int(afficher);
    QString oral;
    // Index 0 is the service's own line, as in the other tests, so the first sub-service is at 1.
    // Its text is available even when the line is hidden.
    TexteSousMatiereBulletin(1, oral);
    EXPECT_EQ(oral, QStringLiteral("Oral"));
  }
}

TEST_F(AffBulletin, LaHauteurDUneLigneCouvreSonAppreciationLaPlusLongue) {
  AllerAEnregistrement(TableEleves, Yann);
  // 13 characters repeated 19 times make 247, under the 255 allowed with one rubric, so the text
  // is long enough to wrap without being cut.
  const QString longue = QString(QStringLiteral("appréciation ")).repeated(19);
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 1, 1, longue));
  Construire(0);
  ASSERT_TRUE(Ligne("Anglais"));
  const LargeursBulletin larg = CalculerLargeursBulletin(MesuresBulletin.ClasseLargeur);
  // The expected lines use the column less 4 and a text size of 16. They match only if the card
  // breaks its comments with the same two values.
  const QStringList lignes = CouperTexteBulletin(longue.left(LongueurMaxAppreciation()), larg.Appreciations[0] - 4, 16);
  // Subject and teacher already take 2 lines. With more than that, the comment is what sets the
  // row's height.
  ASSERT_GT(lignes.size(), 2);
  EXPECT_EQ(Affichage.LignesBulletin->NombreLignes, lignes.size());
  QString l1;
  // Rubrics and lines are counted from 1 here, while the list starts at 0.
  TexteLigneAppreciationBulletin(1, 1, l1);
  EXPECT_EQ(l1, lignes[0]);
  EXPECT_EQ(LongueurMaxAppreciation(), 255) << "une seule rubrique affichée";
}

// Plain alphabetical order would give Anglais, Biologie, Chimie, Zoologie. Zoologie comes before
// Biologie only because the subjects without a group go first.
TEST_F(AffBulletin, SansOrdreLesDisciplinesSansRegroupementPuisLesRegroupees) {
  const uint32_t zoologie = MatiereNommee(91, "Zoologie");
  const uint32_t biologie = MatiereNommee(92, "Biologie");
  const uint32_t chimie = MatiereNommee(93, "Chimie");
  const uint32_t sz = Service(Durand, zoologie, ClasseA, 0);
  const uint32_t sb = Service(Durand, biologie, ClasseA, 0);
  const uint32_t sc = Service(Durand, chimie, ClasseA, 0);
  auto g = Zero<TypeSurMatiere>();
  g.Identifiant = 300;
  g.Libelle.Affecter(QStringLiteral("Sciences"));
  const uint32_t sciences = Inserer(TableSurMatieres, g);
  for (uint32_t s : {sb, sc}) {
    AllerAEnregistrement(TableServices, s);
    TableServices->SurMatiere = sciences;
    ModifierEnregistrement(TableServices);
  }
  (void)sz;
  Construire(0);
  EXPECT_EQ(Ordre(), (std::vector<std::string>{"Anglais", "Zoologie", "Biologie", "Chimie"}));
  QString titre;
  ASSERT_TRUE(Ligne("Chimie"));
  TexteSurMatiereBulletin(titre);
  EXPECT_EQ(titre, QStringLiteral("Sciences"));
  // Ligne left the table on Chimie, so the first row has to be made current again.
  PremierEnregistrement(Affichage.LignesBulletin, 1);
  EXPECT_EQ(Affichage.LignesBulletin->Ordre, 0xFFFFFFFFu) << "rien n'est numéroté";
}

TEST_F(AffBulletin, UnOrdreDeClasseEstRenumeroteParGroupes) {
  const uint32_t maths = MatiereNommee(91, "Maths");
  const uint32_t sm = Service(Durand, maths, ClasseA, 0);
  // The services get 7 and 3, with a gap. The rows follow these numbers, so Maths comes first, but
  // the card stores 1 and 2 in their place.
  for (auto [s, ordre] : {std::pair{S, 7}, std::pair{sm, 3}}) {
    AllerAEnregistrement(TableServices, s);
    TableServices->Ordre = ordre;
    TableServices->SousOrdre = 1;
    ModifierEnregistrement(TableServices);
  }
  Construire(0);
  EXPECT_EQ(Ordre(), (std::vector<std::string>{"Maths", "Anglais"}));
  PremierEnregistrement(Affichage.LignesBulletin, 1);
  EXPECT_EQ(Affichage.LignesBulletin->Ordre, 1u);
  EnregistrementSuivant(Affichage.LignesBulletin, 1);
  EXPECT_EQ(Affichage.LignesBulletin->Ordre, 2u);
}

// The orientation rubric is set for T1 and T2 only.
TEST_F(AffBulletin, LaRubriqueDOrientationSuitLeBitDeLaPeriode) {
  struct Cas {
    const char* Nom;
    uint8_t Notation;
    int32_t Periode;
    int32_t Orientation;
  };
  // T1 and T2 match the template's mask. S1 and S2 are periods 4 and 5, not 1 and 2, so they do
  // not inherit the trimesters' setting.
  const Cas cas[] = {{"T1", 1, 1, 1}, {"T2", 1, 2, 1}, {"T3", 1, 3, 0}, {"S1", 2, 4, 0}, {"S2", 2, 5, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeNotationCourant = c.Notation;
    PeriodeCourante = c.Periode;
    Construire(0);
    EXPECT_EQ(Affichage.NombreRubriquesOrientationAffichees, c.Orientation);
    // The three general rubrics give a record in every period; the orientation one adds a fourth
    // only when shown, so the count is 4 or 3.
    EXPECT_EQ(NombreEnregistrements(Affichage.AppreciationsGeneralesBulletin), static_cast<uint32_t>(3 + c.Orientation));
    EXPECT_EQ(Affichage.RubriquesConseil[3].Affichee, c.Orientation);
  }
}

TEST_F(AffBulletin, AbsencesEtAdresseSeulementPourLeChefDEtablissement) {
  AllerAEnregistrement(TableBulletins, 1);
  TableBulletins->AfficherAbsences = 1;
  TableBulletins->ImprimerAdresseResponsable = 1;
  ModifierEnregistrement(TableBulletins);
  // Teacher 0 stands for the head here. Martin gets neither the absences nor the address, although
  // the template asks for both.
  for (uint32_t prof : {0u, Martin}) {
    ProfesseurCourant = prof;
    Construire(0);
    EXPECT_EQ(Affichage.AfficherAbsences, prof == 0 ? 1 : 0);
    EXPECT_EQ(Affichage.ImprimerAdresseResponsable, prof == 0 ? 1 : 0);
  }
  ProfesseurCourant = 0;
}

TEST_F(AffBulletin, LongueursMaximalesDesAppreciations) {
  struct Cas {
    uint8_t A, B, C;
    int32_t Professeur;
    uint8_t G1, G2;
    int32_t Generale3;
  };
  // The more rubrics share the space, the shorter each may be: 255, 210 then 180 for one, two or
  // three teacher rubrics. General rubric 3 likewise depends on the first two: 204 with both
  // shown, 230 with one, 255 with none.
  const Cas cas[] = {{1, 0, 0, 255, 1, 1, 204}, {1, 1, 0, 210, 1, 0, 230}, {1, 1, 1, 180, 0, 0, 255}};
  for (const Cas& c : cas) {
    AllerAEnregistrement(TableBulletins, 1);
    TableBulletins->RubriquesProfesseurs[0].Affichee = c.A;
    TableBulletins->RubriquesProfesseurs[1].Affichee = c.B;
    TableBulletins->RubriquesProfesseurs[2].Affichee = c.C;
    TableBulletins->RubriquesConseil[0].Affichee = c.G1;
    TableBulletins->RubriquesConseil[1].Affichee = c.G2;
    ModifierEnregistrement(TableBulletins);
    Construire(0);
    EXPECT_EQ(LongueurMaxAppreciation(), c.Professeur);
    EXPECT_EQ(LongueurMaxAppreciationGenerale(1), 127);
    EXPECT_EQ(LongueurMaxAppreciationGenerale(3), c.Generale3);
    EXPECT_EQ(LongueurMaxAppreciationGenerale(4), 115);
    EXPECT_EQ(LongueurMaxAppreciationGenerale(6), 255);
  }
}

TEST_F(AffBulletin, SansRubriqueDeProfesseurAucuneColonneDAppreciation) {
  AllerAEnregistrement(TableBulletins, 1);
  TableBulletins->RubriquesProfesseurs[0].Affichee = 0;
  ModifierEnregistrement(TableBulletins);
  // The widths are read from the current template record, so no card has to be built between the
  // two calls.
  const LargeursBulletin l = CalculerLargeursBulletin(4);
  EXPECT_EQ(l.Appreciations, (std::array<int32_t, 3>{0, 0, 0}));
  TableBulletins->RubriquesProfesseurs[0].Affichee = 1;
  ModifierEnregistrement(TableBulletins);
  // 430 + 40 + 40 for the hidden coefficient and grade-count columns.
  EXPECT_EQ(CalculerLargeursBulletin(4).Appreciations[0], 510);
}

TEST_F(AffBulletin, SaisieAjouteRemplaceEtSupprimeEnMarquantLaBase) {
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(EnregistrerAppreciationBulletin(S, 1, QStringLiteral("Bien"), 255), AppreciationEnregistree);
  EXPECT_EQ(AppreciationBulletin(S, 1), QStringLiteral("Bien"));
  EXPECT_EQ(EnregistrerAppreciationBulletin(S, 1, QStringLiteral("Très bien"), 4), AppreciationEnregistree);
  // The last argument is the length allowed: "Très bien" cut to 4 characters leaves "Très".
  EXPECT_EQ(AppreciationBulletin(S, 1), QStringLiteral("Très"));
  EXPECT_EQ(EnregistrerAppreciationBulletin(S, 1, QString(), 255), AppreciationEnregistree);
  EXPECT_EQ(AppreciationBulletin(S, 1), QString());
  EXPECT_EQ(NombreAppreciations(), 0u);
  // One mark each for adding, replacing and deleting. Deleting again finds nothing, returns
  // AppreciationInchangee and leaves the count at 3, so the base is not marked for nothing.
  EXPECT_EQ(Marques, 3);
  EXPECT_EQ(EnregistrerAppreciationBulletin(S, 1, QString(), 255), AppreciationInchangee);
  EXPECT_EQ(Marques, 3);
  // A council comment, service 0.
  EXPECT_EQ(EnregistrerAppreciationBulletin(0, 3, QString(300, u'x'), 204), AppreciationEnregistree);
  EXPECT_EQ(AppreciationBulletin(0, 3).size(), 204);
}

TEST_F(AffBulletin, DroitsEtPeriodeClotureeRefusentSansRienChanger) {
  // Martin is main teacher of class B, Durand of class A (Yann's).
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Durand;
  ModifierEnregistrement(TableClasses);
  AllerAEnregistrement(TableEleves, Yann);
  struct Cas {
    const char* Nom;
    uint32_t Professeur;
    uint16_t Orientation;
    ResultatAppreciationBulletin Professeurs, Conseil;
  };
  // Teacher comments need the head or the main teacher of the student's own class. Council
  // comments also need AutoriserEditionOrientation for that main teacher, and the permission does
  // nothing for Martin, whose class is another one.
  const Cas cas[] = {
      {"chef", 0, 0, AppreciationEnregistree, AppreciationEnregistree},
      {"principal de la classe", Durand, 0, AppreciationEnregistree, AppreciationNonAutorisee},
      {"principal de la classe, conseil permis", Durand, 1, AppreciationEnregistree, AppreciationEnregistree},
      {"principal d'une autre classe", Martin, 1, AppreciationNonAutorisee, AppreciationNonAutorisee},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ProfesseurCourant = c.Professeur;
    AutoriserEditionOrientation = c.Orientation;
    AllerAEnregistrement(TableEleves, Yann);
    EXPECT_EQ(EnregistrerAppreciationBulletin(S, 2, QStringLiteral("a"), 255), c.Professeurs);
    EXPECT_EQ(EnregistrerAppreciationBulletin(0, 1, QStringLiteral("b"), 127), c.Conseil);
    // Deleting follows the same right as writing. Where it is allowed, it also removes the comment
    // just written, so the next case starts empty.
    EXPECT_EQ(SupprimerAppreciationsServiceBulletin(S), c.Professeurs == AppreciationEnregistree ? AppreciationEnregistree
                                                                                              : AppreciationNonAutorisee);
    // Clears the council comment for the next case. The result is not checked, because it differs
    // with the rights of the case.
    EnregistrerAppreciationBulletin(0, 1, QString(), 127);
  }
  // Back to the head, so that the refusals below come from the closed period and not from a
  // missing right.
  ProfesseurCourant = 0;
  AutoriserEditionOrientation = 0;
  InverserCloturePeriode(1);
  // Taken after the closure, so only the refused calls are measured, whether or not closing the
  // period marks the base.
  const int marques = Marques;
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(EnregistrerAppreciationBulletin(S, 1, QStringLiteral("c"), 255), AppreciationPeriodeCloturee);
  EXPECT_EQ(SupprimerAppreciationsServiceBulletin(S), AppreciationPeriodeCloturee);
  EXPECT_EQ(NombreAppreciations(), 0u);
  EXPECT_EQ(Marques, marques);
}

// A print run keeps the class's values from card to card: each card still shows what it
// shows built alone, its own grade counts and averages, the class's and the group's.
TEST_F(AffBulletin, LesCartesDUnTirageMontrentCeQuElleMontrentSeules) {
  const uint32_t latin = MatiereNommee(94, "Latin");
  DansGroupe(Yann, Latin);
  DansGroupe(Nolwenn, Latin);
  LienGroupeClasse(Latin, ClasseA);
  // A service of the group, with class 0. It adds a row whose class figures come from the group
  // and not from 2nde A.
  ASSERT_NE(Service(Durand, latin, 0, Latin), 0u);
  ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  NoterEleve(S, Yann, N(12));       // Nolwenn 14
  NoterEleve(S, Yann, NoteAbsent);  // Nolwenn 14
  NoterEleve(S, Nolwenn, N(8));     // Yann without grade
  NoterEleve(oral, Yann, N(17));    // Nolwenn 14
  ParametresImpressionBulletins.OptionsServices[0] = 1;  // Abs
  using Valeurs = std::vector<std::vector<int>>;
  // Builds the card, then reads the sub-lines through AffichageBulletinCourant and not the
  // fixture's Affichage, because the same lambda also serves under the print run's own guard.
  const auto valeurs = [this](uint32_t Eleve, uint8_t Filtre) {
    Construire(Filtre, Eleve);
    TypeSousLigneBulletin* t = AffichageBulletinCourant->SousLignesBulletin;
    Valeurs v;
    for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1)) {
      const TypeSousLigneBulletin z = *t;
      v.push_back({z.NumeroLigneService, z.PositionMatiere, z.MoyenneEleve, z.MoyenneClasse, z.MoyenneInf, z.MoyenneSup,
                   z.NombreDevoirsEvalues, z.NombreDevoirs, z.HorsImpression, z.Coefficient});
    }
    return v;
  };
  for (uint8_t filtre : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int(filtre));
    std::map<uint32_t, Valeurs> seules;
    // The reference values are built before the print run starts, each on the fixture's ordinary
    // display.
    for (uint32_t e : {Yann, Nolwenn}) seules[e] = valeurs(e, filtre);
    ASSERT_GE(seules[Yann].size(), 2u);
    // If both cards were alike, values carried over from one student to the other would go
    // unnoticed.
    EXPECT_NE(seules[Yann], seules[Nolwenn]);
    // Both orders are tried because a value left behind by the first card can only show on the
    // second.
    for (const auto& ordre : {std::vector<uint32_t>{Yann, Nolwenn}, std::vector<uint32_t>{Nolwenn, Yann}}) {
      TypeAffichageBulletin tirage;
      tirage.ModeleDImpression = true;
      // Declared after tirage, so it is destroyed first and the display is released before the
      // object it points to disappears.
      GardeAffichageBulletin garde(&tirage);
      for (uint32_t e : ordre) {
        SCOPED_TRACE(e == Yann ? "Yann" : "Nolwenn");
        EXPECT_EQ(valeurs(e, filtre), seules[e]);
      }
      ViderAffichageBulletin();
    }
  }
}

TEST(CouperTexteBulletin, LesLignesTiennentDansLaLargeur) {
  const QString texte = QStringLiteral("Un trimestre sérieux, des résultats solides ; il faut continuer ainsi.");
  for (int largeur : {60, 120, 300}) {
    const QStringList lignes = CouperTexteBulletin(texte, largeur, 14);
    ASSERT_FALSE(lignes.isEmpty());
    // The font and pixel size must be those the cutting uses, 14 here, or the measured widths
    // would not be comparable.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    const QFontMetrics m(f);
    for (const QString& l : lignes) EXPECT_LE(m.horizontalAdvance(l), largeur) << l.toStdString();
    // Joining the lines gives back the whole text, so breaking a line may drop the space at the
    // break but no word.
    EXPECT_EQ(lignes.join(u' ').simplified(), texte);
  }
  EXPECT_TRUE(CouperTexteBulletin(QString(), 100, 14).isEmpty());
  // Both letters would fit together in 100 pixels: the line feed forces a break whatever the
  // width.
  EXPECT_EQ(CouperTexteBulletin(QStringLiteral("a\nb"), 100, 14), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
