// The record callbacks of the four files of the kind "Absences": F_NOMA.DBF (time slots),
// F_CAL.DBF (first day of the school year), F_CALEND.DBF (worked and closed days) and
// F_EABS.DBF (the students' absences).
#include "KalAbsence.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalImportGEP.h"
#include "KalImportGEPOutils.h"
#include "KalJourFerie.h"
#include "KalMotifDAbsence.h"
#include "KalPeriode.h"
#include "KalSequenceAbsence.h"
#include "TableInd.h"


// Keeps the rows of type "S" that have a code, both times and a kind. A row that lacks one of them
// is skipped without being counted as refused.
bool ImporterF_NOMA(TypeFichierDBase& Fichier) {
  if (TexteGEP(Fichier, "TYPE") != "S") return false;
  const std::string code = TexteGEP(Fichier, "CODE");
  const std::string debut = TexteGEP(Fichier, "HEURE_DEB"), fin = TexteGEP(Fichier, "HEURE_FIN");
  if (code.empty() || debut.empty() || fin.empty()) return false;
  const std::string choix = TexteGEP(Fichier, "CHOIX");
  if (choix.empty()) return false;
  const uint8_t genre = GenreSequenceDeCode(AnsiVersQString(choix));
  if (genre != 0 && genre != 2) return false;
  // The times are cut to five characters, so "08:30:00" would be passed on as "08:30".
  AjouterSequenceAbsence(AnsiVersQString(code), AnsiVersQString(debut).left(5), AnsiVersQString(fin).left(5), genre);
  return false;
}

// Unlike the other callbacks this one returns true, which ends the reading after the first record:
// one start date is enough. It must run before ImporterF_CALEND, which works out its years from
// that date.
bool ImporterF_CAL(TypeFichierDBase& Fichier) {
  TypeDate debut = 0;
  DBase2Date(Fichier, "SEMDEB", debut);
  FixerDebutAnneeScolaire(debut);
  return true;
}

bool ImporterF_CALEND(TypeFichierDBase& Fichier) {
  const std::string mois = TexteGEP(Fichier, "MOIS"), jour = TexteGEP(Fichier, "JOUR");
  if (mois.empty() || jour.empty()) return false;
  const int32_t m = EntierDecimal(mois), j = EntierDecimal(jour);
  bool ouvrable = false;
  DBase2Logique(Fichier, "OUVRABLE", ouvrable);
  const QDate premier = JoursVersDate(DebutAnneeScolaire);
  if (!premier.isValid()) return false;
  int annee = premier.year();
  // The file gives a day and a month without a year. Days before the start of the school year
  // belong to the next calendar year: with a start on 2 September 2023, 5 October stays in 2023,
  // while 1 September and 15 March fall in 2024.
  if (m < premier.month() || (m == premier.month() && j < premier.day())) ++annee;
  // 29 February outside a leap year is passed over without being counted; another impossible day,
  // such as 31 April, reaches the test below and is counted in Dates.
  if (m == 2 && j == 29 && !QDate::isLeapYear(annee)) return false;
  const QDate date(annee, m, j);
  if (!date.isValid()) {
    RefusGEP.Compter(&RefusImportGEP::Dates);
    return false;
  }
  if (ouvrable) {
    uint8_t demi[14];
    // The half-days are copied first so that the other weekdays keep their setting. One worked
    // date opens its weekday for the whole year: a Thursday gives k = 3 and sets entries 6 and 7
    // of the 14. A closed date, by contrast, is added as a single holiday and leaves the weekday
    // alone.
    std::copy(std::begin(DemiJourneesOuvrees), std::end(DemiJourneesOuvrees), demi);
    const int k = date.dayOfWeek() - 1;  // Monday 0
    demi[2 * k] = 1;
    demi[2 * k + 1] = 1;
    ModifierDemiJourneesOuvrees(demi);
  } else {
    AjouterJourFerieDate(DateVersJours(date));
  }
  return false;
}

bool ImporterF_EABS(TypeFichierDBase& Fichier) {
  if (TexteGEP(Fichier, "ABSTYPE") != "A") return false;
  const auto numero = static_cast<uint32_t>(EntierDecimal(TexteGEP(Fichier, "ELENOET")));
  // Only to the student the number names both in the export and in the base.
  QString raison;
  const uint32_t eleve = EleveDeNumeroGEP(numero, raison);
  if (eleve == 0) {
    // An empty reason means that no student of the base has the number, or that it is 0; a filled
    // one means that the number is in doubt. The report keeps the two apart.
    if (raison.isEmpty())
      RefusGEP.CompterAbsenceSansEleve(numero);
    else
      RefusGEP.CompterAbsenceEleveIncertain(numero, raison);
    return false;
  }
  const TypeDate heureDebut = HoraireSequenceAbsence(AnsiVersQString(TexteGEP(Fichier, "ABSSEQD")), true);
  TypeDate premier = 0, dernier = 0;
  DBase2Date(Fichier, "ABSDATD", premier);
  DBase2Date(Fichier, "ABSDATF", dernier);
  const TypeDate heureFin = HoraireSequenceAbsence(AnsiVersQString(TexteGEP(Fichier, "ABSSEQF")), false);
  if (heureDebut == 0 || heureFin == 0) return false;
  uint32_t motif = 0;
  const std::string libelle = TexteGEP(Fichier, "ABSMOTI");
  if (!libelle.empty()) {
    ViderMotifDAbsence(*TableMotifsDAbsence);
    TableMotifsDAbsence->Libelle = libelle;
    // The reason for absence is added first, and searched by its label when the add is refused,
    // with the buffer filled again for the search. If both fail, or the label is blank, motif
    // stays 0 and the absence is still imported.
    if (AjouterMotifDAbsence()) {
      motif = NumeroEnregistrement(TableMotifsDAbsence);
    } else {
      ViderMotifDAbsence(*TableMotifsDAbsence);
      TableMotifsDAbsence->Libelle = libelle;
      ChercherCle(TableMotifsDAbsence, 2);
      if (StatutTable == StatutTrouve) motif = NumeroEnregistrement(TableMotifsDAbsence);
    }
  }
  // This local absence serves only to look for overlapping earlier ones; the record itself is made
  // by AjouterAbsenceEleve.
  TypeAbsence absence;
  ViderAbsence(absence);
  absence.Eleve = static_cast<int32_t>(eleve);
  absence.Motif = static_cast<int32_t>(motif);
  absence.Debut = premier + heureDebut;
  absence.Fin = dernier + heureFin;
  // The duration an earlier import left, perhaps edited since, is found in the absences as
  // they were before this import.
  const float duree = AbsencesChevauchantes(AbsencesMisesDeCoteGEP, absence, false);
  // AjouterAbsenceEleve is not told the student, so he must be the current record of TableEleves
  // when it is called.
  AllerAEnregistrement(TableEleves, eleve);
  AjouterAbsenceEleve(motif, absence.Debut, absence.Fin, duree);
  return false;
}
