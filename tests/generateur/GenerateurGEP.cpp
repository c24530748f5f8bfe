/*
 * Builds each table in memory as rows of text, then writes it to the folder under its own name. No
 * table is read back: rows refer to each other because the same formula makes the same code in
 * several places, so "C" and "P" numbers, student numbers and assignment numbers must be changed
 * everywhere at once. The returned counts are set or raised beside the rows they describe and must
 * follow them. Nothing is random, so the same parameters give the same rows.
 */
#include "GenerateurGEP.h"

#include "EcrivainDBase.h"

#include <QDir>

namespace {

// Pads with zeros on the left up to Chiffres digits and never cuts: Nombre(7, 3) gives "007",
// Nombre(1234, 3) gives "1234". Larger counts therefore lengthen the codes, which must still fit
// the column widths declared below.
std::string Nombre(uint32_t n, int Chiffres) {
  std::string s = std::to_string(n);
  while (static_cast<int>(s.size()) < Chiffres) s.insert(s.begin(), '0');
  return s;
}

void Ecrire(const QString& Dossier, const char* Nom, const EcrivainDBase& Fichier) {
  Fichier.Ecrire(QDir(Dossier).filePath(QString::fromLatin1(Nom)));
}

}  // namespace

ExportGEP GenererDossierGEP(const QString& Dossier, const ParametresGEP& P) {
  QDir().mkpath(Dossier);
  ExportGEP e;
  // Integer division rounded up: 26 students make (26 + 24) / 25 = 2 classes, and 0 students make
  // none, which is why the modulos by classes below are guarded.
  const uint32_t classes = (P.NombreEleves + 24) / 25;
  e.Classes = classes;

  static const char* const Matieres[] = {"FRANCAIS", "MATHEMATIQUES", "ANGLAIS", "ESPAGNOL", "ALLEMAND",
                                         "HISTOIRE-GEOGRAPHIE", "PHYSIQUE-CHIMIE", "SVT", "TECHNOLOGIE",
                                         "ARTS PLASTIQUES", "EDUCATION MUSICALE", "EPS", "LATIN", "GREC"};
  EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 20}});
  // The table above has 14 names, so the test on i keeps the index inside it; the fifteenth
  // subject becomes "MATIERE 15" with code M015.
  for (uint32_t i = 0; i < P.NombreMatieres; ++i)
    tmt.Ajouter({"M" + Nombre(i + 1, 3), i < 14 ? Matieres[i] : "MATIERE " + Nombre(i + 1, 2)});
  e.Matieres = P.NombreMatieres;
  Ecrire(Dossier, "F_TMT.DBF", tmt);

  // Two teachers per class.
  static const char* const Civilites[] = {"M.", "MM", "ML"};
  EcrivainDBase ind({{"NUMIND", 'C', 10}, {"AINOMU", 'C', 16}, {"AIPREN", 'C', 16}, {"AICIVI", 'C', 2}});
  e.Professeurs = 2 * classes;
  // Class c, counted from 0, owns teachers 2c + 1 and 2c + 2. The class, service and parts tables
  // below rely on this numbering.
  for (uint32_t i = 0; i < e.Professeurs; ++i)
    ind.Ajouter({"P" + Nombre(i + 1, 5), "NOM" + Nombre(i + 1, 4), "Prénom" + Nombre(i + 1, 3), Civilites[i % 3]});
  Ecrire(Dossier, "F_IND.DBF", ind);

  EcrivainDBase div({{"DIVCOD", 'C', 8}, {"DIVLIB", 'C', 40}, {"NUMIND", 'C', 10}});
  // The class's main teacher is the first of its two: the third class (c = 2) gets P00005.
  for (uint32_t c = 0; c < classes; ++c)
    div.Ajouter({"C" + Nombre(c + 1, 3), "Classe " + Nombre(c + 1, 3), "P" + Nombre(2 * c + 1, 5)});
  Ecrire(Dossier, "F_DIV.DBF", div);

  EcrivainDBase mef({{"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}, {"MEFLLF", 'C', 40}});
  static const char* const Niveaux[] = {"6EME", "5EME", "4EME", "3EME"};
  for (uint32_t i = 0; i < 4; ++i) mef.Ajouter({Niveaux[i], "GEN", std::string(Niveaux[i]) + " GENERALE"});
  e.MEF = 4;
  Ecrire(Dossier, "F_MEF.DBF", mef);

  EcrivainDBase daf({{"DIVCOD", 'C', 8}, {"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}});
  // Levels go round by class number: C001 to C004 take 6EME to 3EME, and C005 is 6EME again. The
  // student rows use the same c % 4, so a student's MEF agrees with that of the class.
  for (uint32_t c = 0; c < classes; ++c) daf.Ajouter({"C" + Nombre(c + 1, 3), Niveaux[c % 4], "GEN"});
  Ecrire(Dossier, "F_DAF.DBF", daf);

  EcrivainDBase gro({{"GROCOD", 'C', 8}, {"GROLIB", 'C', 40}});
  for (uint32_t g = 0; g < P.NombreGroupes; ++g) gro.Ajouter({"G" + Nombre(g + 1, 3), "Groupe " + Nombre(g + 1, 3)});
  e.Groupes = P.NombreGroupes;
  Ecrire(Dossier, "F_GRO.DBF", gro);

  EcrivainDBase gpd({{"GROCOD", 'C', 8}, {"DIVCOD", 'C', 8}});
  // Each group takes two consecutive classes and wraps round at the last: with 30 classes, group 1
  // has C001 and C002, group 16 has C001 and C002 again. With a single class both rows name C001.
  // No class at all would mean a modulo by zero, hence the test.
  for (uint32_t g = 0; g < P.NombreGroupes && classes > 0; ++g)
    for (uint32_t k = 0; k < 2; ++k) gpd.Ajouter({"G" + Nombre(g + 1, 3), "C" + Nombre((g * 2 + k) % classes + 1, 3)});
  Ecrire(Dossier, "F_GPD.DBF", gpd);

  EcrivainDBase eto({{"ETOCOD", 'C', 8}, {"ETOSIG", 'C', 6}, {"ETONOM", 'C', 30}, {"ETOCPL", 'C', 5}, {"ETOBDS", 'C', 26}});
  // Seven digits between "0" and "X" would overflow the column: 750000 + i keeps six, so the code
  // fills the 8 characters of ETOCOD exactly. One school in two has an empty ETOCPL.
  for (uint32_t i = 0; i < P.NombreEtablissements; ++i)
    eto.Ajouter({"0" + Nombre(750000 + i, 6) + "X", "CLG", "COLLEGE " + Nombre(i + 1, 2), i % 2 ? "" : "75001",
                 "PARIS"});
  e.Etablissements = P.NombreEtablissements;
  Ecrire(Dossier, "F_ETO.DBF", eto);

  EcrivainDBase tabn({{"TABNAT", 'C', 2}, {"TABCOD", 'C', 2}, {"TABLIL", 'C', 35}});
  tabn.Ajouter({"RG", "0", "EXTERNE"}).Ajouter({"RG", "2", "DEMI-PENSIONNAIRE"}).Ajouter({"SE", "1", "SCOLAIRE"});
  tabn.Ajouter({"AR", "10", "MERE"}).Ajouter({"AR", "20", "PERE"}).Ajouter({"CS", "10", "AGRICULTEUR"});
  tabn.Ajouter({"XX", "01", "AUTRE NATURE"});
  // Seven rows are added but six counted: the XX row belongs to none of the four natures RG, SE,
  // AR and CS.
  e.Nomenclatures = 6;
  Ecrire(Dossier, "F_TABN.DBF", tabn);

  EcrivainDBase sit({{"SIT_COD", 'C', 1}, {"SIT_LIB4", 'C', 4}, {"SIT_LIB40", 'C', 40}});
  sit.Ajouter({"1", "MAR", "MARIE(E)"}).Ajouter({"2", "DIV", "DIVORCE(E)"}).Ajouter({"3", "CEL", "CELIBATAIRE"});
  e.Situations = 3;
  Ecrire(Dossier, "F_SIT.DBF", sit);

  // One guardian pair, one student and one absence in ten, with every field the import reads.
  EcrivainDBase ele({{"ELENOET", 'C', 6},   {"ELENOM", 'C', 20},    {"ELEPRE", 'C', 25},    {"ELEDATNAIS", 'D', 8},
                     {"ELESEXE", 'C', 1},   {"ELEDEPNAIS", 'C', 3}, {"ELELNAIS", 'C', 20},  {"ELENAT", 'C', 3},
                     {"ELENONAT", 'C', 11}, {"ELEPUPI", 'C', 1},    {"ELEORPH", 'C', 1},    {"DIVCOD", 'C', 8},
                     {"ELESLQ", 'C', 2},    {"MEFLCF", 'C', 6},     {"MEFLCM", 'C', 6},     {"ELEREG", 'C', 2},
                     {"ELEDOUBL", 'C', 1},  {"ELEOPT1", 'C', 6},    {"ELEOPT2", 'C', 6},    {"ELEOPT3", 'C', 6},
                     {"ELEOPT4", 'C', 6},   {"ELEOPT5", 'C', 6},    {"ELEOPT6", 'C', 6},    {"DIVCOD_AD", 'C', 8},
                     {"MEFLCF_AD", 'C', 6}, {"MEFLCM_AD", 'C', 6},  {"ETOCOD_AD", 'C', 8},  {"ELEOPT1_AD", 'C', 6},
                     {"ELEOPT2_AD", 'C', 6}, {"ELEOPT3_AD", 'C', 6}, {"ELEOPT4_AD", 'C', 6}, {"ELEOPT5_AD", 'C', 6},
                     {"ELEOPT6_AD", 'C', 6}, {"ELEDEE", 'D', 8},    {"ETOCOD_EP", 'C', 8},  {"ERENO", 'C', 5},
                     {"ELELI", 'C', 2},     {"ELEALI", 'C', 2}});
  EcrivainDBase ere({{"ERENO", 'C', 5},    {"ERENOM", 'C', 20},   {"EREPRE", 'C', 25},   {"EREADR", 'C', 25},
                     {"EREADRS", 'C', 25}, {"ERECLD", 'C', 5},    {"ERELCOM", 'C', 30},  {"ERELP1", 'C', 2},
                     {"ERESITU", 'C', 1},  {"ERECSP", 'C', 2},    {"EREANOM", 'C', 20},  {"EREAPRE", 'C', 25},
                     {"EREAADR", 'C', 25}, {"EREACLD", 'C', 5},   {"EREALCOM", 'C', 30}, {"ERELP2", 'C', 2},
                     {"EREASITU", 'C', 1}, {"EREACSP", 'C', 2},   {"ERETE", 'N', 2},     {"EREEC", 'N', 2},
                     {"ERENP1", 'C', 20},  {"EREPP1", 'C', 13},   {"EREEP1", 'C', 13},   {"ERENP2", 'C', 20},
                     {"EREPP2", 'C', 13},  {"EREEP2", 'C', 13},   {"ERENP3", 'C', 20},   {"EREPP3", 'C', 13},
                     {"EREEP3", 'C', 13}});
  EcrivainDBase eag({{"ELENOET", 'C', 6}, {"GROCOD", 'C', 8}});
  EcrivainDBase eabs({{"ABSTYPE", 'C', 1}, {"ELENOET", 'C', 6}, {"ABSSEQD", 'C', 2}, {"ABSDATD", 'D', 8},
                      {"ABSDATF", 'D', 8}, {"ABSSEQF", 'C', 2}, {"ABSMOTI", 'C', 12}});
  EcrivainDBase encn({{"ELENOET", 'C', 6}, {"ENCTNO", 'C', 4}, {"ENPPNO", 'C', 3}, {"ENCNOTE", 'C', 6}});
  // Runs over whole classes, not over NombreEleves: 26 students asked for give 50 rows.
  for (uint32_t i = 0; i < classes * 25; ++i) {
    // The student number is not padded, unlike the guardian number. The group, absence and grade
    // rows reuse this same string as their key.
    const std::string noet = std::to_string(i + 1);
    const uint32_t c = i / 25;
    const std::string classe = "C" + Nombre(c + 1, 3);
    // Alternates between M002 and M003, which exist in F_TMT only from three subjects on; below
    // that the option stays empty.
    const std::string opt = P.NombreMatieres > 2 ? "M" + Nombre(i % 2 + 2, 3) : "";
    // Values go by position, in the order of the columns declared above, so a column added there
    // needs its value at the same place here. One student in seven is born in ESPAGNE with
    // department 999, the others in departments 075 to 079. The previous class is the one numbered
    // just before, empty for students of C001.
    ele.Ajouter({noet, "ELEVE" + Nombre(i + 1, 4), "Prénom" + Nombre(i % 97, 2), "20120315", i % 2 ? "F" : "M",
                 i % 7 == 0 ? "999" : "0" + Nombre(i % 5 + 75, 2), i % 7 == 0 ? "ESPAGNE" : "VILLE" + Nombre(i % 5, 2),
                 "134", "0" + Nombre(i + 1, 10), "N", "N", classe, "1", Niveaux[c % 4], "GEN", i % 2 ? "0" : "2",
                 i % 13 == 0 ? "O" : "N", opt, "", "", "", "", "", c > 0 ? "C" + Nombre(c, 3) : "", "", "",
                 P.NombreEtablissements > 0 ? "0" + Nombre(750000, 6) + "X" : "", "", "", "", "", "", "", "20240902", "",
                 Nombre(i + 1, 5), "10", "20"});
    // One row per student, holding both guardians. Its number is the student's own, padded to 5
    // digits exactly as ERENO is in the student row, which is what joins the two.
    ere.Ajouter({Nombre(i + 1, 5), "ELEVE" + Nombre(i + 1, 4), "Parent", Nombre(i + 1, 3) + " RUE DES ECOLES", "",
                 "75001", "PARIS", "2", "1", "10", "ELEVE" + Nombre(i + 1, 4), "Autre parent", "1 PLACE DU MARCHE",
                 i % 3 == 0 ? "69001" : "75001", "LYON", "1", "1", "10", "2", "1", "Voisin", "0102030405", "", "", "",
                 "", "", "", ""});
    e.Eleves += 1;
    e.Responsables += 1;
    if (P.NombreGroupes > 0) {
      // Students are dealt out one by one over the groups, whatever their class: with 10 groups,
      // students 1 and 11 are both in G001.
      eag.Ajouter({noet, "G" + Nombre(i % P.NombreGroupes + 1, 3)});
      ++e.LiensGroupes;
    }
    if (i % 10 == 0) {
      // Among the absent students, one in two has no reason: i = 0 leaves it empty, i = 10 gives
      // MALADIE, i = 20 leaves it empty again.
      eabs.Ajouter({"A", noet, "M1", "20241004", "20241004", "M2", i % 20 ? "MALADIE" : ""});
      ++e.Absences;
    }
    if (P.NombreMatieres > 0) {
      // The assignment number is that of the class's first subject, as F_ENCT numbers it: class 3
      // (c = 2) gives 0005 in both. One student in 17 gets "abs" in place of a number; the others
      // run from "0.5" to "19.5", i = 39 giving "19.5".
      encn.Ajouter({noet, Nombre(c * 2 + 1, 4), "T1", i % 17 == 0 ? "abs" : std::to_string(i % 20) + ".5"});
      ++e.Notes;
    }
  }
  Ecrire(Dossier, "F_ELE.DBF", ele);
  Ecrire(Dossier, "F_ERE.DBF", ere);
  Ecrire(Dossier, "F_EAG.DBF", eag);
  Ecrire(Dossier, "F_EABS.DBF", eabs);
  Ecrire(Dossier, "F_ENCN.DBF", encn);

  EcrivainDBase noma({{"TYPE", 'C', 1}, {"CODE", 'C', 2}, {"HEURE_DEB", 'C', 5}, {"HEURE_FIN", 'C', 5}, {"CHOIX", 'C', 1}});
  noma.Ajouter({"S", "M1", "08h00", "09h00", "M"}).Ajouter({"S", "M2", "09h00", "10h00", "M"});
  noma.Ajouter({"S", "S1", "14h00", "15h00", "S"}).Ajouter({"S", "R1", "12h00", "13h00", "R"});
  // Three of the four rows are counted; the one whose CHOIX is R is left out.
  e.Sequences = 3;
  Ecrire(Dossier, "F_NOMA.DBF", noma);
  EcrivainDBase cal({{"SEMDEB", 'D', 8}});
  cal.Ajouter({"20240902"});
  Ecrire(Dossier, "F_CAL.DBF", cal);
  EcrivainDBase calend({{"MOIS", 'C', 2}, {"JOUR", 'C', 2}, {"OUVRABLE", 'L', 1}});
  calend.Ajouter({"11", "1", "F"}).Ajouter({"11", "11", "F"}).Ajouter({"12", "25", "F"});
  Ecrire(Dossier, "F_CALEND.DBF", calend);

  // Two services per class, by its two teachers; a third subject for each group.
  EcrivainDBase men({{"MATIMN", 'C', 6}, {"NUMIND", 'C', 10}, {"ELSTTY", 'C', 1}, {"ELSTCO", 'C', 8}});
  EcrivainDBase enmen({{"MATIDP", 'C', 6}, {"MATISOU", 'C', 20}, {"DIVCOD", 'C', 8}, {"GROCOD", 'C', 8},
                       {"NUMIND", 'C', 10}, {"MATICOEF", 'C', 6}});
  EcrivainDBase enct({{"MATIDP", 'C', 6}, {"MATISOU", 'C', 20}, {"DIVCOD", 'C', 8}, {"ELSTTY", 'C', 1},
                      {"ELSTCO", 'C', 8}, {"ENCTNO", 'C', 4}, {"ENPPNO", 'C', 3}, {"ENCTDAT", 'D', 8}, {"ENCTCOEF", 'N', 6}});
  // Needs two subjects, since M001 and M002 are named directly without looking at F_TMT.
  for (uint32_t c = 0; c < classes && P.NombreMatieres >= 2; ++c) {
    const std::string classe = "C" + Nombre(c + 1, 3);
    for (uint32_t m = 0; m < 2; ++m) {
      const std::string matiere = "M" + Nombre(m + 1, 3);
      men.Ajouter({matiere, "P" + Nombre(2 * c + m + 1, 5), "D", classe});
      // Numbers run over all classes, 2c + m + 1, so no two assignments share one. The odd ones,
      // in T1, are those the grade rows point to; the even ones, in T2, get no grade.
      enct.Ajouter({matiere, "", classe, "D", classe, Nombre(c * 2 + m + 1, 4), m == 0 ? "T1" : "T2", "20241015", "2"});
      ++e.Services;
      ++e.Devoirs;
    }
    // Outside the inner loop: only the M001 service of the class has a row here, and it adds
    // nothing to the count of services.
    enmen.Ajouter({"M001", "", classe, "", "P" + Nombre(2 * c + 1, 5), "2"});
  }
  // Group services use M003, so they need a third subject. Teachers are taken in order and wrap
  // round after the last: with 2 classes, group 5 returns to P00001.
  for (uint32_t g = 0; g < P.NombreGroupes && P.NombreMatieres >= 3 && classes > 0; ++g) {
    men.Ajouter({"M003", "P" + Nombre(g % (2 * classes) + 1, 5), "G", "G" + Nombre(g + 1, 3)});
    ++e.Services;
  }
  // These are written whatever the loops above did, so the set of files does not depend on the
  // parameters.
  Ecrire(Dossier, "F_MEN.DBF", men);
  Ecrire(Dossier, "F_ENMEN.DBF", enmen);
  Ecrire(Dossier, "F_ENCT.DBF", enct);
  return e;
}
