object UDDIBrowMainForm: TUDDIBrowMainForm
  Left = 200
  Top = 120
  Width = 760
  Height = 520
  BorderStyle = bsSizeable
  BorderIcons = [biSystemMenu, biMaximize]
  Caption = 'UDDI Browser'
  HelpContext = 12451
  Position = poScreenCenter
  object SearchPanel: TPanel
    Left = 0
    Top = 0
    Width = 233
    Height = 474
    Align = alLeft
    object RegistryLabel: TLabel
      Left = 8
      Top = 8
      Caption = '&Registry: '
      FocusControl = RegistryURL
    end
    object RegistryURL: TComboBox
      Left = 8
      Top = 24
      Width = 217
      OnChange = RegistryURLChange
      OnExit = RegistryURLExit
    end
    object SearchGroup: TGroupBox
      Left = 8
      Top = 56
      Width = 217
      Height = 145
      Caption = ' Search For '
      object SearchPages: TPageControl
        Left = 8
        Top = 16
        Width = 201
        Height = 121
        ActivePage = NameTab
        object NameTab: TTabSheet
          Caption = 'Name'
          object NameLabel: TLabel
            Left = 4
            Top = 4
            Caption = 'Business &Name:'
            FocusControl = Name
          end
          object Name: TEdit
            Left = 4
            Top = 20
            Width = 185
            OnChange = NameChange
          end
          object CaseSensitive: TCheckBox
            Left = 4
            Top = 48
            Width = 120
            Caption = '&Case Sensitive'
          end
          object ExactMatch: TCheckBox
            Left = 4
            Top = 68
            Width = 120
            Caption = '&Exact Match'
          end
          object BusinessOrService: TComboBox
            Left = 128
            Top = 48
            Width = 61
            Style = csDropDownList
            Visible = False
            Enabled = False
            Items.Strings = (
              'Business'
              'Service')
            ItemIndex = 0
          end
        end
      end
    end
    object ResultsGroup: TGroupBox
      Left = 8
      Top = 208
      Width = 217
      Height = 81
      Caption = ' Results '
      object SortByLabel: TLabel
        Left = 8
        Top = 20
        Caption = '&Sort:'
        FocusControl = SortBy
      end
      object SortBy: TComboBox
        Left = 56
        Top = 16
        Width = 153
        Style = csDropDownList
        Items.Strings = (
          'Name, ascending'
          'Name, descending'
          'Date, ascending'
          'Date, descending')
        ItemIndex = 0
      end
      object RowsLabel: TLabel
        Left = 8
        Top = 52
        Caption = 'R&ows: '
        FocusControl = Rows
      end
      object Rows: TComboBox
        Left = 56
        Top = 48
        Width = 73
        Style = csDropDownList
        Items.Strings = (
          '10'
          '20'
          '50'
          '100'
          '250'
          '1000')
        ItemIndex = 1
      end
    end
    object Find: TButton
      Left = 8
      Top = 300
      Width = 105
      Height = 25
      Caption = '&Find'
      Default = True
      Enabled = False
      OnClick = FindClick
    end
    object ImportButton: TButton
      Left = 120
      Top = 300
      Width = 105
      Height = 25
      Caption = '&Import WSDL'
      Enabled = False
      OnClick = ImportButtonClick
    end
    object HelpButton: TButton
      Left = 8
      Top = 332
      Width = 105
      Height = 25
      Caption = '&Help'
      OnClick = HelpButtonClick
    end
    object CancelButton: TButton
      Left = 120
      Top = 332
      Width = 105
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = mrCancel
    end
  end
  object ResultPages: TPageControl
    Left = 233
    Top = 0
    Width = 519
    Height = 474
    ActivePage = ResultsTab
    Align = alClient
    object ResultsTab: TTabSheet
      Caption = 'Res&ults'
      object BusSer: TTreeView
        Left = 0
        Top = 0
        Width = 511
        Height = 260
        ReadOnly = True
        HideSelection = False
      end
      object DetailPanel: TPanel
        Left = 0
        Top = 260
        Width = 511
        Height = 186
        object NameFieldLabel: TLabel
          Left = 4
          Top = 4
          Caption = 'Name:'
        end
        object NameField: TEdit
          Left = 4
          Top = 20
          Width = 503
          ReadOnly = True
        end
        object DescriptionLabel: TLabel
          Left = 4
          Top = 44
          Caption = 'Description:'
        end
        object DescriptionField: TMemo
          Left = 4
          Top = 60
          Width = 503
          Height = 48
          ReadOnly = True
          ScrollBars = ssVertical
        end
        object DetailFieldOneLabel: TLabel
          Left = 4
          Top = 112
          Caption = 'Key:'
        end
        object DetailFieldOne: TEdit
          Left = 4
          Top = 128
          Width = 503
          ReadOnly = True
        end
        object DetailFieldTwoLabel: TLabel
          Left = 4
          Top = 148
          Caption = 'Name:'
        end
        object DetailFieldTwo: TEdit
          Left = 4
          Top = 162
          Width = 503
          ReadOnly = True
        end
      end
    end
    object TraceTab: TTabSheet
      Caption = 'XML &Trace'
      object XMLRequest: TMemo
        Left = 0
        Top = 0
        Width = 511
        Height = 200
        ReadOnly = True
        ScrollBars = ssBoth
        WordWrap = False
      end
      object XMLResponse: TMemo
        Left = 0
        Top = 204
        Width = 511
        Height = 216
        ReadOnly = True
        ScrollBars = ssBoth
        WordWrap = False
      end
      object XMLUpDown: TUpDown
        Left = 4
        Top = 424
        Width = 33
        Height = 17
        Min = -32000
        Max = 32000
        Orientation = udHorizontal
      end
      object XMLUpDownLabel: TLabel
        Left = 44
        Top = 426
        Caption = '(0 of 0)'
      end
    end
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 474
    Width = 752
    Height = 19
    Panels.Count = 3
  end
  object HTTPRIO1: THTTPRIO
  end
end
