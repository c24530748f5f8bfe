#include "GenerateurGEP.h"

#include "EcrivainDBase.h"

#include <QDir>

namespace {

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
  const uint32_t classes = (P.NombreEleves + 24) / 25;
  e.Classes = classes;

  static const char* const Matieres[] = {"FRANCAIS", "MATHEMATIQUES", "ANGLAIS", "ESPAGNOL", "ALLEMAND",
                                         "HISTOIRE-GEOGRAPHIE", "PHYSIQUE-CHIMIE", "SVT", "TECHNOLOGIE",
                                         "ARTS PLASTIQUES", "EDUCATION MUSICALE", "EPS", "LATIN", "GREC"};
  EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 20}});
  for (uint32_t i = 0; i < P.NombreMatieres; ++i)
    tmt.Ajouter({"M" + Nombre(i + 1, 3), i < 14 ? Matieres[i] : "MATIERE " + Nombre(i + 1, 2)});
  e.Matieres = P.NombreMatieres;
  Ecrire(Dossier, "F_TMT.DBF", tmt);

  // Two teachers per class.
  static const char* const Civilites[] = {"M.", "MM", "ML"};
  EcrivainDBase ind({{"NUMIND", 'C', 10}, {"AINOMU", 'C', 16}, {"AIPREN", 'C', 16}, {"AICIVI", 'C', 2}});
  e.Professeurs = 2 * classes;
  for (uint32_t i = 0; i < e.Professeurs; ++i)
    ind.Ajouter({"P" + Nombre(i + 1, 5), "NOM" + Nombre(i + 1, 4), "Prénom" + Nombre(i + 1, 3), Civilites[i % 3]});
  Ecrire(Dossier, "F_IND.DBF", ind);

  EcrivainDBase div({{"DIVCOD", 'C', 8}, {"DIVLIB", 'C', 40}, {"NUMIND", 'C', 10}});
  for (uint32_t c = 0; c < classes; ++c)
    div.Ajouter({"C" + Nombre(c + 1, 3), "Classe " + Nombre(c + 1, 3), "P" + Nombre(2 * c + 1, 5)});
  Ecrire(Dossier, "F_DIV.DBF", div);

  EcrivainDBase mef({{"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}, {"MEFLLF", 'C', 40}});
  static const char* const Niveaux[] = {"6EME", "5EME", "4EME", "3EME"};
  for (uint32_t i = 0; i < 4; ++i) mef.Ajouter({Niveaux[i], "GEN", std::string(Niveaux[i]) + " GENERALE"});
  e.MEF = 4;
  Ecrire(Dossier, "F_MEF.DBF", mef);

  EcrivainDBase daf({{"DIVCOD", 'C', 8}, {"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}});
  for (uint32_t c = 0; c < classes; ++c) daf.Ajouter({"C" + Nombre(c + 1, 3), Niveaux[c % 4], "GEN"});
  Ecrire(Dossier, "F_DAF.DBF", daf);

  EcrivainDBase gro({{"GROCOD", 'C', 8}, {"GROLIB", 'C', 40}});
  for (uint32_t g = 0; g < P.NombreGroupes; ++g) gro.Ajouter({"G" + Nombre(g + 1, 3), "Groupe " + Nombre(g + 1, 3)});
  e.Groupes = P.NombreGroupes;
  Ecrire(Dossier, "F_GRO.DBF", gro);

  EcrivainDBase gpd({{"GROCOD", 'C', 8}, {"DIVCOD", 'C', 8}});
  for (uint32_t g = 0; g < P.NombreGroupes && classes > 0; ++g)
    for (uint32_t k = 0; k < 2; ++k) gpd.Ajouter({"G" + Nombre(g + 1, 3), "C" + Nombre((g * 2 + k) % classes + 1, 3)});
  Ecrire(Dossier, "F_GPD.DBF", gpd);

  EcrivainDBase eto({{"ETOCOD", 'C', 8}, {"ETOSIG", 'C', 6}, {"ETONOM", 'C', 30}, {"ETOCPL", 'C', 5}, {"ETOBDS", 'C', 26}});
  for (uint32_t i = 0; i < P.NombreEtablissements; ++i)
    eto.Ajouter({"0" + Nombre(750000 + i, 6) + "X", "CLG", "COLLEGE " + Nombre(i + 1, 2), i % 2 ? "" : "75001",
                 "PARIS"});
  e.Etablissements = P.NombreEtablissements;
  Ecrire(Dossier, "F_ETO.DBF", eto);

  EcrivainDBase tabn({{"TABNAT", 'C', 2}, {"TABCOD", 'C', 2}, {"TABLIL", 'C', 35}});
  tabn.Ajouter({"RG", "0", "EXTERNE"}).Ajouter({"RG", "2", "DEMI-PENSIONNAIRE"}).Ajouter({"SE", "1", "SCOLAIRE"});
  tabn.Ajouter({"AR", "10", "MERE"}).Ajouter({"AR", "20", "PERE"}).Ajouter({"CS", "10", "AGRICULTEUR"});
  tabn.Ajouter({"XX", "01", "AUTRE NATURE"});
  e.Nomenclatures = 6;
  Ecrire(Dossier, "F_TABN.DBF", tabn);

  EcrivainDBase sit({{"SIT_COD", 'C', 1}, {"SIT_LIB4", 'C', 4}, {"SIT_LIB40", 'C', 40}});
  sit.Ajouter({"1", "MAR", "MARIE(E)"}).Ajouter({"2", "DIV", "DIVORCE(E)"}).Ajouter({"3", "CEL", "CELIBATAIRE"});
  e.Situations = 3;
  Ecrire(Dossier, "F_SIT.DBF", sit);

  EcrivainDBase ele({{"ELENOET", 'N', 6}, {"ELENOM", 'C', 20}, {"ELEPRE", 'C', 20}, {"ELEDATNAI", 'D', 8},
                     {"DIVCOD", 'C', 8}, {"ERENO", 'C', 5}});
  EcrivainDBase ere({{"ERENO", 'C', 5}, {"ERENOM", 'C', 20}, {"EREPRE", 'C', 20}});
  EcrivainDBase eag({{"ELENOET", 'N', 6}, {"GROCOD", 'C', 8}});
  EcrivainDBase eabs({{"ELENOET", 'N', 6}, {"EABSDEB", 'D', 8}, {"EABSFIN", 'D', 8}});
  for (uint32_t i = 0; i < classes * 25; ++i) {
    const std::string noet = std::to_string(i + 1);
    ele.Ajouter({noet, "ELEVE" + Nombre(i + 1, 4), "Prénom" + Nombre(i % 97, 2), "20120315",
                 "C" + Nombre(i / 25 + 1, 3), Nombre(i + 1, 5)});
    ere.Ajouter({Nombre(i + 1, 5), "ELEVE" + Nombre(i + 1, 4), "Parent"});
    if (P.NombreGroupes > 0) eag.Ajouter({noet, "G" + Nombre(i % P.NombreGroupes + 1, 3)});
    if (i % 10 == 0) eabs.Ajouter({noet, "20241004", "20241004"});
  }
  Ecrire(Dossier, "F_ELE.DBF", ele);
  Ecrire(Dossier, "F_ERE.DBF", ere);
  Ecrire(Dossier, "F_EAG.DBF", eag);
  Ecrire(Dossier, "F_EABS.DBF", eabs);

  EcrivainDBase noma({{"NOMACOD", 'C', 2}, {"NOMADEB", 'C', 5}, {"NOMAFIN", 'C', 5}});
  noma.Ajouter({"M1", "08:00", "09:00"}).Ajouter({"M2", "09:00", "10:00"});
  Ecrire(Dossier, "F_NOMA.DBF", noma);
  EcrivainDBase cal({{"CALDEB", 'D', 8}});
  cal.Ajouter({"20240902"});
  Ecrire(Dossier, "F_CAL.DBF", cal);
  EcrivainDBase calend({{"CALDAT", 'D', 8}});
  calend.Ajouter({"20241101"}).Ajouter({"20241111"});
  Ecrire(Dossier, "F_CALEND.DBF", calend);

  EcrivainDBase men({{"MENNO", 'C', 6}, {"MATIMN", 'C', 6}, {"NUMIND", 'C', 10}, {"DIVCOD", 'C', 8}});
  EcrivainDBase enmen({{"MENNO", 'C', 6}, {"ENPPNO", 'C', 3}});
  EcrivainDBase enct({{"ENCTNO", 'C', 4}, {"ENPPNO", 'C', 3}, {"DIVCOD", 'C', 8}});
  for (uint32_t c = 0; c < classes; ++c)
    for (uint32_t m = 0; m < 2 && m < P.NombreMatieres; ++m) {
      const std::string no = Nombre(c * 2 + m + 1, 6);
      men.Ajouter({no, "M" + Nombre(m + 1, 3), "P" + Nombre(2 * c + m + 1, 5), "C" + Nombre(c + 1, 3)});
      enmen.Ajouter({no, "1"});
      enct.Ajouter({Nombre(c * 2 + m + 1, 4), "1", "C" + Nombre(c + 1, 3)});
    }
  Ecrire(Dossier, "F_MEN.DBF", men);
  Ecrire(Dossier, "F_ENMEN.DBF", enmen);
  Ecrire(Dossier, "F_ENCT.DBF", enct);
  EcrivainDBase encn({{"ENCTNO", 'C', 4}, {"ELENOET", 'N', 6}, {"ENCNNOTE", 'N', 5}});
  encn.Ajouter({"0001", "1", "12.5"});
  Ecrire(Dossier, "F_ENCN.DBF", encn);
  return e;
}
