#pragma once

#include "PainelPrompt.h"
#include "RespostasDosPrompts.h"

class SeletorCentroCusto;

// pnlCentroCusto: asks for the cost centre of a print job.
class PainelCentroCusto : public PainelPrompt {
    Q_OBJECT

public:
    explicit PainelCentroCusto(QWidget* parent = nullptr);

    void Button2DCentroCustoSimClick();

    SeletorCentroCusto* centroCusto;
    TButton2D* Button2DCentroCustoSim;

Q_SIGNALS:
    void AtribuiCentroCusto(const QString& codigo, const ImpressaoDoPrompt& impressao);
};
