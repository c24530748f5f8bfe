// The second generated school holds the untidy cases it announces, so that the walks run on it
// meet them: names that read alike, a group filled in two sittings, a student who changed class.
#include "BaseExemple.h"
#include "GenerateurEcole.h"

#include "KalAbsence.h"
#include "KalAppreciation.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalRelationGroupeEleve.h"
#include "KalResponsable.h"
#include "KalService.h"
#include "TableInd.h"

#include <QString>

#include <gtest/gtest.h>

#include <set>

namespace {

template <class T, class F>
void PourChaque(T* Table, F Action) {
  for (uint32_t n = 1; n <= NumeroMaximalTable(Table); ++n)
    if (const auto* r = static_cast<const std::remove_pointer_t<decltype(Table)>*>(EnregistrementStocke(Table, n)))
      Action(n, *r);
}

QString NomPrenom(uint32_t Eleve) {
  AllerAEnregistrement(TableEleves, Eleve);
  QString t;
  NomPrenomEleve(t);
  return t;
}

// The classes whose part of an assignment's service holds it.
std::set<uint32_t> ClassesDuDevoir(uint32_t Devoir) {
  std::set<uint32_t> classes;
  PourChaque(TableRelationsDevoirService, [&](uint32_t, const TypeRelationDevoirService& l) {
    if (l.Devoir != Devoir) return;
    AllerAEnregistrement(TableServices, l.Service);
    classes.insert(TableServices->Classe);
  });
  return classes;
}

bool ElevesDuGroupeContient(uint32_t Groupe, uint32_t Eleve) {
  bool membre = false;
  PourChaque(TableRelationsGroupeEleve,
             [&](uint32_t, const TypeRelationGroupeEleve& r) { membre = membre || (r.Groupe == Groupe && r.Eleve == Eleve); });
  return membre;
}

bool ANote(uint32_t Eleve, uint32_t Devoir) {
  bool note = false;
  PourChaque(TableNotesDEleve, [&](uint32_t, const TypeNoteDEleve& n) { note = note || (n.Eleve == Eleve && n.Devoir == Devoir); });
  return note;
}

}  // namespace

TEST(EcoleReelle, TientLesCasQuElleAnnonce) {
  ReinitialiserEtat();
  const EcoleGeneree ecole = GenererEcole(ParametresEcoleReelle());
  const CasDeLEcoleReelle& cas = ecole.Cas;
  ASSERT_EQ(ecole.Classes.size(), 4u);

  // Names in Windows-1252 that come back whole; pairs alike over 20 characters, then apart.
  AllerAEnregistrement(TableClasses, ecole.Classes[0].Classe);
  EXPECT_EQ(TableClasses->Nom.EnQString(), QString::fromUtf8("2nde-Européenne1"));
  AllerAEnregistrement(TableEleves, cas.NomsPleins);
  EXPECT_EQ(TableEleves->Nom.EnQString(), QString::fromUtf8("Lefèvre-Delacourtois"));
  EXPECT_EQ(TableEleves->Prenoms.EnQString(), QString::fromUtf8("Marie-Christine-Françoise"));
  ASSERT_EQ(cas.Homonymes.size(), 5u);
  for (const auto& [a, b] : cas.Homonymes) {
    const QString na = NomPrenom(a), nb = NomPrenom(b);
    EXPECT_NE(na, nb);
    EXPECT_EQ(na.left(19), nb.left(19)) << na.toStdString() << " / " << nb.toStdString();
  }
  std::set<QString> noms;
  PourChaque(TableEleves, [&](uint32_t n, const TypeEleve&) { EXPECT_TRUE(noms.insert(NomPrenom(n)).second) << NomPrenom(n).toStdString(); });

  // Every student born in 2008 or 2009, no two on the same day; every teacher extracted.
  std::set<TypeDate> naissances;
  PourChaque(TableEleves, [&](uint32_t n, const TypeEleve& e) {
    EXPECT_GE(e.DateNaissance, 39448) << NomPrenom(n).toStdString();  // 1 January 2008
    EXPECT_LE(e.DateNaissance, 40178) << NomPrenom(n).toStdString();  // 31 December 2009
    EXPECT_TRUE(naissances.insert(e.DateNaissance).second) << NomPrenom(n).toStdString();
  });
  EXPECT_EQ(NombreProfesseursExtraits(), 40u);
  EXPECT_EQ(CompterProfesseursExtraits(), 40u);

  // The choir: its first assignment has no part for the late member's class, the next ones have.
  ASSERT_NE(cas.EleveTardif, 0u);
  ASSERT_NE(cas.PremierDevoirDuGroupe, 0u);
  EXPECT_TRUE(ElevesDuGroupeContient(cas.Groupe, cas.EleveTardif));
  const uint32_t classeTardif = ecole.Classes[2].Classe;
  EXPECT_FALSE(ClassesDuDevoir(cas.PremierDevoirDuGroupe).contains(classeTardif));
  EXPECT_FALSE(ANote(cas.EleveTardif, cas.PremierDevoirDuGroupe));
  uint32_t suivants = 0;
  PourChaque(TableDevoirs, [&](uint32_t d, const TypeDevoir&) {
    if (d == cas.PremierDevoirDuGroupe || !ClassesDuDevoir(d).contains(classeTardif)) return;
    AllerAEnregistrement(TableDevoirs, d);
    AllerAEnregistrement(TableServices, TableDevoirs->Service);
    if (TableServices->Groupe != cas.Groupe && TableServices->Parent != cas.ServiceDuGroupe) return;
    ++suivants;
    EXPECT_TRUE(ANote(cas.EleveTardif, d)) << d;
  });
  EXPECT_EQ(suivants, 6u);

  // The choir's teacher teaches none of the third and fourth classes, which the choir spans.
  PourChaque(TableServices, [&](uint32_t, const TypeService& s) {
    if (s.Professeur != cas.ProfesseurDuGroupe || s.Groupe == cas.Groupe) return;
    EXPECT_NE(s.Classe, ecole.Classes[2].Classe);
    EXPECT_NE(s.Classe, ecole.Classes[3].Classe);
  });

  // The student who moved: in the class he joined only, graded there from the date on, never
  // in the class he left.
  AllerAEnregistrement(TableEleves, cas.EleveDeplace);
  EXPECT_EQ(TableEleves->Annees[1].Classe, cas.ClasseRejointe);
  EXPECT_FALSE(EleveDansClasseALaDate(cas.ClasseQuittee, cas.DateDuChangement - 5));
  uint32_t apres = 0;
  PourChaque(TableNotesDEleve, [&](uint32_t, const TypeNoteDEleve& n) {
    if (n.Eleve != cas.EleveDeplace) return;
    AllerAEnregistrement(TableDevoirs, n.Devoir);
    const TypeDate date = TableDevoirs->Date;
    const std::set<uint32_t> classes = ClassesDuDevoir(n.Devoir);
    EXPECT_FALSE(classes.contains(cas.ClasseQuittee) && !classes.contains(cas.ClasseRejointe)) << "devoir " << n.Devoir;
    if (!classes.contains(cas.ClasseRejointe)) return;
    EXPECT_GT(date, cas.DateDuChangement);
    ++apres;
  });
  EXPECT_GT(apres, 0u);

  // Guardians, absences and comments.
  EXPECT_GT(NombreResponsables(), 0u);
  EXPECT_GT(NombreAbsences(), 0u);
  EXPECT_GT(NombreAppreciations(), 0u);
}

// The third school: every student added (none refused as another), its pairs in the first class,
// four of one short name and two that part in the middle of their names only.
TEST(EcoleHomonymes, TientLesCasQuElleAnnonce) {
  ReinitialiserEtat();
  const EcoleGeneree ecole = GenererEcole(ParametresEcoleHomonymes());
  ASSERT_EQ(ecole.Classes.size(), 2u);
  for (const ClasseGeneree& c : ecole.Classes) EXPECT_EQ(std::count(c.Eleves.begin(), c.Eleves.end(), 0u), 0);
  ASSERT_EQ(ecole.Sosies.size(), 6u);
  const std::vector<uint32_t>& premiers = ecole.Classes[0].Eleves;
  for (std::size_t i = 0; i < ecole.Sosies.size(); ++i) {
    const auto [a, b] = ecole.Sosies[i];
    EXPECT_NE(std::find(premiers.begin(), premiers.end(), a), premiers.end());
    EXPECT_NE(std::find(premiers.begin(), premiers.end(), b), premiers.end());
    const QString na = NomCourtEleve(*static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, a)));
    const QString nb = NomCourtEleve(*static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, b)));
    if (i == 3 || i == 4) {
      EXPECT_NE(na, nb);
      EXPECT_EQ(na.left(7), nb.left(7)) << na.toStdString();
      EXPECT_EQ(na.right(8), nb.right(8)) << na.toStdString();
    } else {
      EXPECT_EQ(na.toCaseFolded(), nb.toCaseFolded());
    }
  }
  // A third "MARTIN Léa", in the second class.
  uint32_t martins = 0;
  PourChaque(TableEleves, [&](uint32_t, const TypeEleve& e) { martins += NomCourtEleve(e) == QString::fromUtf8("MARTIN Léa"); });
  EXPECT_EQ(martins, 3u);
  DetruireToutesTables();
}
