/*
 * Describes the list of absence reasons to the shared DialogueIdent, through lambdas that count,
 * reach, read, create and delete records of TableMotifsDAbsence, and returns that dialog's answer.
 */
#include "EcnMotifDAbsence.h"

#include "EcnAffInfosEleveIdent.h"
#include "KalMotifDAbsence.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLListeColonnes.h"

bool ChoisirMotifDAbsence(bool Retard) {
  DialogueIdent d;
  d.Titre = Retard ? Traduire("EcnMotifDAbsenceMotifRetard", QStringLiteral("Motif du retard (Code GEP)"))
                   : Traduire("EcnMotifDAbsenceMotifAbsence", QStringLiteral("Motif de l'absence (Code GEP)"));
  d.Options = AvecCreation | AvecSuppression;
  d.Colonnes = {{QStringLiteral("2"), 200, Traduire("EcnMotifDAbsenceLibelle", QStringLiteral("Libelle")),
                 Traduire("KalAffInfosEleveRespNouveau", QStringLiteral("Nouveau")), 12}};
  d.Table = TableMotifsDAbsence;
  d.NombreLignes = [] { return static_cast<int32_t>(NombreMotifsDAbsence()); };
  d.AllerLigne = [](int32_t l) { return AllerRangMotifDAbsence(l); };
  // Turns a record number into a row, its position in index 2, or 0 when the record is not found.
  // The table is left on the record reached.
  d.LigneDe = [](uint32_t e) {
    AllerAEnregistrement(TableMotifsDAbsence, e);
    return StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableMotifsDAbsence, 2)) : 0;
  };
  d.Cellule = [](int32_t) { return TableMotifsDAbsence->Libelle.EnQString(); };
  // value(0) gives an empty string when no text is handed over, instead of reading outside the
  // list.
  d.Creer = [](const QStringList& t) { return CreerMotifDAbsenceNomme(t.value(0)); };
  d.Supprimer = [] { return SupprimerMotifDAbsenceChoisi(); };
  d.CleDoublon = QStringLiteral("EcnMotifDAbsenceDejaDandListe");
  d.LigneInitiale = 1;
  return ExecuterDialogueIdent(d);
}
