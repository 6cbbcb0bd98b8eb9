#pragma once

#include "PainelPrompt.h"
#include "RespostasDosPrompts.h"

class QLineEdit;
class SeletorCentroCusto;

// pnlCentroCustoObs: asks for the cost centre and an observation of a print job.
class PainelCentroCustoObs : public PainelPrompt {
    Q_OBJECT

public:
    explicit PainelCentroCustoObs(QWidget* parent = nullptr);

    void bEnviarCCObsClick();

    SeletorCentroCusto* centroCusto;
    QLineEdit* eObsCC;
    TButton2D* bEnviarCCObs;

Q_SIGNALS:
    void AtribuiCentroCustoObs(const QString& codigo, const QString& observacao,
                               const ImpressaoDoPrompt& impressao);
};
